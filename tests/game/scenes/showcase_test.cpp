// The showcase on a capable phone-sized screen: the intro brings in the ramp, the hearts and the
// player figure; then, to its steady beat, every dot kind is on the ramp, bursts and comes back,
// hearts empty and fill, a speed streak plays and the last section's rainbow begins.
#include "game/scenes/showcase.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "game/gameplay/judge/heart_in_game_display.h"
#include "game/scenes/showcase_dots.h"
#include "game/scenes/showcase_scene.h"
#include "game/visual/background_grid.h"
#include "game/visual/game_scene.h"
#include "game/visual/main_camera.h"
#include "game/visual/scrolling_dot.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// Plays the showcase scene against the headless clock and looks at the state it has reached at
// chosen moments. The fixture sets up a strong device, opens the scene and finds its Showcase and
// GameScene; each test then runs to absolute times worked out from the showcase's own timing
// constants. Times within a test must therefore go forwards.
GameWorldDef capablePhone() {
  GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  return def;
}

class ShowcaseTest : public ::testing::Test {
 protected:
  ShowcaseTest() {
    // Set before the scene is opened, so the scene sees eight processors from its start. The cast
    // is to a reference and throws if other services are installed.
    dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
    EXPECT_TRUE(world.open(SHOWCASE_SCENE));
    auto found = world.app().scenes().findObjectsOfType<Showcase>();
    showcase = found.empty() ? nullptr : found.front();
    auto scenes = world.app().scenes().findObjectsOfType<GameScene>();
    scene = scenes.empty() ? nullptr : scenes.front();
  }
  void SetUp() override {
    ASSERT_NE(showcase, nullptr);
    ASSERT_NE(scene, nullptr);
  }
  // Takes a point on the backend's clock, not a length of time; a moment already passed adds no
  // wait.
  void runUntil(double seconds) {
    world.app().runUntil([&] { return world.backend().now() >= seconds; }, 60 * 120);
  }

  GameWorld world{capablePhone()};
  Showcase* showcase = nullptr;
  GameScene* scene = nullptr;
};

TEST_F(ShowcaseTest, TheIntroBringsInTheRampTheHeartsAndThePlayer) {
  // Stops just short of the first beat, so the intro must have finished by itself.
  runUntil(Showcase::LEAD_IN_SECONDS - 0.1);
  EXPECT_EQ(showcase->beatsPlayed(), 0);
  auto cameras = world.app().scenes().findObjectsOfType<MainCamera>();
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_TRUE(cameras.front()->rampSpriteObject.alive());
  ASSERT_NE(scene->player, nullptr);
  EXPECT_TRUE(scene->player->animatedIn);
  auto hearts = world.app().scenes().findObjectsOfType<HeartInGameDisplay>();
  ASSERT_EQ(hearts.size(), 1u);
  EXPECT_EQ(hearts.front()->currentHearts, 3);
}

TEST_F(ShowcaseTest, PlaysEverythingToItsBeatAndEndsInTheRainbow) {
  const double rainbow = Showcase::LEAD_IN_SECONDS + Showcase::RAINBOW_CYCLE *
                                                         Showcase::BEATS_PER_CYCLE *
                                                         Showcase::BEAT_SECONDS;
  // The first beat falls at the end of the lead-in, so 9.2 beats later beats 0 to 9 have played,
  // which makes ten. The extra 0.2 keeps the check away from the edge of a beat.
  runUntil(Showcase::LEAD_IN_SECONDS + 9.2 * Showcase::BEAT_SECONDS);
  EXPECT_EQ(showcase->beatsPlayed(), 10);
  auto streaks = world.app().scenes().findObjectsOfType<engine::ParticleSystem>();
  ASSERT_EQ(streaks.size(), 1u);
  EXPECT_TRUE(streaks.front()->isPlaying()) << "the third bar's upward move";
  EXPECT_FALSE(scene->bkgGrid->rainbowMode);
  runUntil(rainbow + 0.1);
  EXPECT_TRUE(scene->bkgGrid->rainbowMode);
  // Goes through every line the world's log holds, not just those of the last section.
  for (const engine::LogLine& line : world.log().lines())
    EXPECT_EQ(line.text.find("missing"), std::string::npos) << line.text;
}

}  // namespace
}  // namespace game
