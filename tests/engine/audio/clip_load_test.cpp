// ClipLoad: a clip that must be fetched first waits for its bytes, then decodes in slices to the
// same samples as a whole decode, with progress that only rises; a clip on disk skips the
// fetch, and so does a WAV; a failed fetch ends without a clip; a time budget is measured on
// the backend's clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_load.h"
#include "engine/core/app.h"
#include "engine/core/backend.h"
#include "engine/core/log.h"
#include "engine/storage/assets.h"
#include "tests/engine/audio/ogg_encoder.h"
#include "tests/engine/rhythm/test_signals.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace engine::testsignals;

struct HeldFetch : AssetFetcher {
  explicit HeldFetch(std::vector<std::shared_ptr<PrefetchState>>& held) : held(held) {}
  void fetch(const std::string&, const fs::path&, std::shared_ptr<PrefetchState> s) override {
    held.push_back(std::move(s));
  }
  std::vector<std::shared_ptr<PrefetchState>>& held;
};

// A real clock that moves on by one millisecond at every reading, as if each slice of decoding
// took that long.
struct TickingClock final : Backend {
  std::string_view name() const override { return "ticking"; }
  double beginFrame() override { return now(); }
  double now() const override { return reads++ * 0.001; }
  void pollInput(Input&) override {}
  mutable int reads = 0;
};

class ClipLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root / "Songs");
    setAssetRoot(root);
    assets().setFetcher(std::make_unique<HeldFetch>(held));
  }
  void TearDown() override { setAssetRoot("assets"); }
  void write(const std::string& file, const std::string& bytes) {
    std::ofstream(root / file, std::ios::binary) << bytes;
  }
  // One folder per test: ctest runs the tests of this file side by side.
  fs::path root = fs::temp_directory_path() /
                  ("flickbeat_clip_load_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::vector<std::shared_ptr<PrefetchState>> held;
  App app{std::make_unique<TickingClock>()};
  const std::string ogg = oggBytes(sine(330, 0.5, 2.0, 44100), 44100);
};

TEST_F(ClipLoadTest, WaitsForTheFetchThenDecodesInSlices) {
  ClipLoad load("Songs/Tune");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_FALSE(load.step());
  held[0]->report(ogg.size() / 2, ogg.size());
  EXPECT_FALSE(load.step());
  EXPECT_DOUBLE_EQ(load.progress(), 0.25);

  write("Songs/Tune.ogg", ogg);
  held[0]->finish();
  double last = load.progress();
  int steps = 0;
  while (!load.step(8000)) {
    EXPECT_GE(load.progress(), last);
    last = load.progress();
    ASSERT_LT(++steps, 1000);
  }
  EXPECT_GE(steps, 5);
  EXPECT_GE(last, 0.5);
  EXPECT_EQ(load.progress(), 1.0);
  ASSERT_NE(load.result(), nullptr);
  EXPECT_EQ(load.result()->samples(), AudioClip::decode(ogg, "x")->samples());
}

TEST_F(ClipLoadTest, AClipOnDiskIsNotFetchedAndDecodingIsTheWholeBar) {
  write("Songs/Tune.ogg", ogg);
  ClipLoad load("Songs/Tune");
  EXPECT_TRUE(held.empty());
  load.step(8000);
  EXPECT_GT(load.progress(), 0.0);
  EXPECT_LT(load.progress(), 0.5);
  while (!load.step()) {
  }
  EXPECT_NE(load.result(), nullptr);
}

TEST_F(ClipLoadTest, ATimeBudgetDecodesAtLeastOneSmallSliceAndAtMostTheRest) {
  write("Songs/Tune.ogg", ogg);
  ClipLoad sliced("Songs/Tune");
  EXPECT_FALSE(sliced.stepFor(0));
  EXPECT_GT(sliced.progress(), 0.0);
  EXPECT_LT(sliced.progress(), 0.2);  // 4096 of 88200 frames
  EXPECT_TRUE(sliced.stepFor(60));
  ASSERT_NE(sliced.result(), nullptr);
  EXPECT_EQ(sliced.result()->frameCount(), 88200);

  ClipLoad waiting("Songs/Other");
  EXPECT_FALSE(waiting.stepFor(60));  // returns at once while the bytes are on their way
}

TEST_F(ClipLoadTest, ATimeBudgetIsMeasuredOnTheBackendsClock) {
  write("Songs/Tune.ogg", ogg);
  ClipLoad reference("Songs/Tune");
  for (int slice = 0; slice < 3; ++slice)
    reference.step(ClipLoad::SMALL_SLICE_FRAMES);
  ClipLoad budgeted("Songs/Tune");
  EXPECT_FALSE(budgeted.stepFor(0.0025));  // slices at 0, 1 and 2 ms; the 3 ms reading stops
  EXPECT_DOUBLE_EQ(budgeted.progress(), reference.progress());
}

TEST_F(ClipLoadTest, AFailedFetchEndsWithoutAClipAndAWavOnDiskIsNotFetched) {
  LogCapture log;
  ClipLoad lost("Songs/Lost");
  held[0]->fail("HTTP 404");
  EXPECT_TRUE(lost.step());
  EXPECT_EQ(lost.result(), nullptr);
  EXPECT_EQ(log.count("Songs/Lost.ogg"), 1);

  const std::vector<float> tone = sine(440, 0.5, 0.25, 22050);
  write("Songs/Beep.wav", wavBytes(tone, 22050, 1));
  ClipLoad beep("Songs/Beep");
  EXPECT_EQ(held.size(), 1u);
  EXPECT_TRUE(beep.step());
  ASSERT_NE(beep.result(), nullptr);
  EXPECT_EQ(beep.result()->frameCount(), static_cast<std::int64_t>(tone.size()));
}

}  // namespace
}  // namespace engine
