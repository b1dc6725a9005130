// Services: the injectable local date, the recording backend, language tags.
#include <gtest/gtest.h>

#include "engine/services/services.h"

namespace engine {
namespace {

TEST(ServicesTest, LocalDateCanBeSetAndCleared) {
  const LocalDateTime day{2026, 12, 24, 8, 30, 0};
  setLocalNowOverride(day);
  EXPECT_EQ(localNow(), day);
  // The override is state outside this test, so a date left set would still be in force for
  // whatever runs next in the program.
  setLocalNowOverride(std::nullopt);
  EXPECT_GE(localNow().year, 2024);
}

TEST(ServicesTest, RecordingServicesRecordTheCalls) {
  auto recording = std::make_unique<RecordingServices>();
  // The reference is taken before the pointer is moved away, so the test can still read the
  // counts. The checks on r stay above setServices(nullptr), because the recorder may be gone
  // after it.
  RecordingServices& r = *recording;
  setServices(std::move(recording));
  services().vibrate();
  services().vibrate();
  services().setKeepScreenOn(true);
  services().openUrl("https://example.invalid/privacy");
  EXPECT_EQ(r.vibrations, 2);
  EXPECT_TRUE(r.keepScreenOn);
  ASSERT_EQ(r.openedUrls.size(), 1u);
  EXPECT_EQ(r.openedUrls[0], "https://example.invalid/privacy");
  EXPECT_EQ(services().systemInfo().platform, "headless");
  setServices(nullptr);
}

}  // namespace
}  // namespace engine
