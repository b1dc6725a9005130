// Services: the injectable local date, the recording backend, language tags.
#include <gtest/gtest.h>

#include "engine/platform/posix/desktop_services.h"
#include "engine/services/services.h"

namespace engine {
namespace {

TEST(ServicesTest, LocalDateCanBeSetAndCleared) {
  const LocalDateTime day{2026, 12, 24, 8, 30, 0};
  setLocalNowOverride(day);
  EXPECT_EQ(localNow(), day);
  setLocalNowOverride(std::nullopt);
  EXPECT_GE(localNow().year, 2024);
}

TEST(ServicesTest, RecordingServicesRecordTheCalls) {
  auto recording = std::make_unique<RecordingServices>();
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

TEST(DesktopServicesTest, LanguageTagsComeFromTheLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr-FR"}, {"en_US", "en-US"}, {"de_DE@euro", "de-DE"},
      {"C", "en-US"},           {"", "en-US"},      {"POSIX", "en-US"}};
  for (const auto& [locale, tag] : cases)
    EXPECT_EQ(languageTagFromLocale(locale), tag) << locale;
}

}  // namespace
}  // namespace engine
