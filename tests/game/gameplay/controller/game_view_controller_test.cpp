// "GameScene" headless on a capable phone: a short song starts and its rows come down the ramp;
// a game over offers a continue only in a long song past a quarter of it; a continue restarts
// the music nine beats before the failed entry; segment changes pick a new colour; a hidden
// window holds the music and the judge's clock.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/motion_synth.h"
#include "engine/rhythm/rhythm_analyzer.h"
#include "engine/services/services.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/gameplay/judge/scrolling_game_manager.h"
#include "game/menus/exit_button.h"
#include "game/menus/scene_names.h"
#include "game/progress/current_level.h"
#include "game/progress/screens/game_over_screen.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

// The texture limit is part of the world's definition, so it must be set before the world is
// built; the processor count is set later through the services.
GameWorldDef capablePhone() {
  GameWorldDef def;
  def.graphics.maxTextureSize = 16384;
  return def;
}

// Drives the real scene in a GameWorld and reaches into the controller for its state. Call play
// first: judge() and music() go through the controller pointer, which is null until then and
// refers to an object of the open scene.
class GameSceneTest : public ::testing::Test {
 protected:
  // The world member is built before this body runs, so services and scenes exist here, and no
  // test has opened a scene yet. The cast to a reference throws if the services are of another
  // type.
  GameSceneTest() {
    dynamic_cast<engine::RecordingServices&>(engine::services()).info.processorCount = 8;
    // Every slice of the analysis on the game's thread: the music starts after a fixed number
    // of frames, not when a worker thread gets round to it.
    world.app().scenes().addActivationCallback([this](engine::Scene&) {
      // Done on each activation and not once, because opening a scene brings new analyzers, also
      // when the game scene is reached by way of the loading scene.
      for (auto* analyzer :
           world.app().scenes().findObjectsOfType<engine::rhythm::RhythmAnalyzer>())
        analyzer->setUseWorkerThread(false);
    });
  }

  // Opens the scene for `song` and runs it until the music has started.
  void play(const std::string& song) {
    // Chosen before the scene opens, since the scene takes its song from here.
    CurrentLevel::songId = song;
    ASSERT_TRUE(world.open(scene_names::GAME_SCENE));
    auto found = world.app().scenes().findObjectsOfType<GameViewController>();
    ASSERT_EQ(found.size(), 1u);
    controller = found.front();
    // The limit is 1800 frames, 30 seconds at 60 frames a second, so a stalled start ends in a
    // failure and not in a hang.
    world.app().runUntil([&] { return judge().isSetup; }, 60 * 30);
    ASSERT_TRUE(judge().isSetup) << "the music never started";
  }
  void runFrames(int frames) { world.app().runFrames(frames); }
  ScrollingGameManager& judge() { return *controller->scGameManager; }
  engine::AudioSource& music() { return *controller->musicAudioSource; }
  bool inGameScene() {
    return world.app().scenes().activeScene().name() == scene_names::GAME_SCENE;
  }

  GameWorld world{capablePhone()};
  GameViewController* controller = nullptr;
};

TEST_F(GameSceneTest, AShortSongPlaysAndItsRowsComeDownTheRamp) {
  play("FirstFlick");
  // Five seconds of frames; the check for more than 4.0 s of music leaves room for a late start.
  runFrames(300);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_GT(music().time(), 4.0);
  EXPECT_GT(judge().scUIManager->getScrollingNodeCount(), 0);
  EXPECT_EQ(CurrentLevel::song, "First Flick");
  bool announced = false;
  for (const engine::LogLine& line : world.log().lines()) {
    // Looks through the whole log, so a missing asset reported during loading fails the test too.
    EXPECT_EQ(line.text.find("missing"), std::string::npos) << line.text;
    announced = announced || line.text == "Using: First Flick by Pocket Lights";
  }
  EXPECT_TRUE(announced);
}

TEST_F(GameSceneTest, ASongSentThroughTheLoadingSceneStartsWithItsOverlayReady) {
  CurrentLevel::songId = "NeonDrive";
  ASSERT_TRUE(world.open(scene_names::LOADING_SCENE));
  // Called on each frame while scenes are changing, so it finds the controller afresh and never
  // keeps one from a closed scene. The pointers are tested before judge() follows them.
  auto started = [&] {
    auto found = world.app().scenes().findObjectsOfType<GameViewController>();
    controller = found.empty() ? nullptr : found.front();
    return controller && controller->scGameManager && judge().isSetup;
  };
  world.app().runUntil(started, 60 * 30);
  ASSERT_TRUE(started()) << "in " << world.app().scenes().activeScene().name();
  EXPECT_EQ(controller->songData.id, "NeonDrive");
  ASSERT_TRUE(controller->gameOverScreen);
  // The overlay has to exist from the start but stay inactive until a game over.
  EXPECT_FALSE(controller->gameOverScreen->object().activeSelf());
  EXPECT_TRUE(controller->transitionAnimator);
}

TEST_F(GameSceneTest, EscapeAndTheExitButtonLeaveForTheMenuWithoutAResult) {
  // Both ways out run in one test; the second round opens the scene again from the menu.
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "exit button");
    play("NeonDrive");
    if (escape) {
      world.backend().queueKey({.key = engine::Key::ESCAPE, .down = true});
    } else {
      auto buttons = world.app().scenes().findObjectsOfType<ExitButton>();
      ASSERT_EQ(buttons.size(), 1u);
      buttons.front()->exitButtonAction();
    }
    // One and a half seconds, enough for the transition to the menu to finish.
    runFrames(90);
    EXPECT_EQ(world.app().scenes().activeScene().name(), scene_names::MAIN_MENU);
    // Zero hearts and accuracy mean that the abandoned song left no score behind.
    EXPECT_EQ(CurrentLevel::hearts, 0);
    EXPECT_FLOAT_EQ(CurrentLevel::accuracy, 0);
  }
}

TEST_F(GameSceneTest, ALevelCompleteFadesTheMusicAndMovesOnHalfASecondLater) {
  play("FirstFlick");
  controller->levelComplete();
  // 20 frames are a third of a second, before the half-second mark, so the scene is still open
  // while the volume is falling. The next 20 bring the total to two thirds, past the mark.
  runFrames(20);
  EXPECT_TRUE(inGameScene());
  EXPECT_LT(music().volume(), 0.8f);
  runFrames(20);
  EXPECT_FALSE(inGameScene());
}

// The keyboard's movements reach the judge through the sensor step: each flick on its beat
// completes its row, so no heart goes.
TEST_F(GameSceneTest, KeyboardFlicksOnTheBeatCompleteTheirRows) {
  // Installed before the song opens, so that key presses become motion samples from the first
  // frame.
  engine::MotionSynth::install(world.app());
  play("FirstFlick");
  const engine::rhythm::BeatTrack* beats = controller->rhythmData->beatTrack();
  ASSERT_NE(beats, nullptr);
  for (int beat : {8, 10, 12, 14}) {
    const double at = beats->beat(beat)->timestamp;
    // Stops 0.06 s ahead of the beat, leaving a few frames for the movement to build up. The scene
    // is tested first: once it is gone, judge() would follow a controller that no longer exists.
    world.app().runUntil([&] { return !inGameScene() || judge().currentAudioTime >= at - 0.06; },
                         60 * 20);
    ASSERT_TRUE(inGameScene()) << "lost before beat " << beat;
    world.backend().queueKey({.key = engine::Key::UP, .down = true});
    // The key is held for two frames and then released, so the next beat gets a new press and not
    // a continued one.
    runFrames(2);
    world.backend().queueKey({.key = engine::Key::UP, .down = false});
  }
  // Waits two beats past the last flick, so that its row has been judged before the hearts are
  // read.
  const double after = beats->beat(16)->timestamp;
  world.app().runUntil([&] { return !inGameScene() || judge().currentAudioTime >= after; },
                       60 * 20);
  ASSERT_TRUE(inGameScene());
  EXPECT_EQ(controller->heartDisplay->currentHearts, 3);
  EXPECT_GT(judge().ongoingAccuracy, 0.9f);
}

struct GameOverCase {
  const char* song;
  double shareOfClip;  // of the clip's length, when the last heart goes
  bool offersContinue;
};

// GameSceneTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GameOverTest : public GameSceneTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverTest, OffersAContinueOnlyInALongSongPastAQuarter) {
  const GameOverCase c = GetParam();
  play(c.song);
  // Moves the judge's clock without playing that far. The controller measures progress by this
  // clock, so it must be set before gameOver is called.
  judge().currentAudioTime = static_cast<float>(c.shareOfClip * controller->audioClip->length());
  controller->gameOver();
  EXPECT_TRUE(controller->gameIsOver);
  runFrames(90);
  EXPECT_EQ(inGameScene(), c.offersContinue) << "straight on to the results otherwise";
  if (c.offersContinue && inGameScene()) {
    ASSERT_TRUE(controller->gameOverScreen);
    EXPECT_TRUE(controller->gameOverScreen->object().activeSelf());
    EXPECT_TRUE(controller->gameOverScreen->countingDown);
  }
}

// 0.2 and 0.3 lie on either side of a quarter in the same song. The third case is far past a
// quarter, but its song is short, so its length alone rules out the continue.
INSTANTIATE_TEST_SUITE_P(Songs, GameOverTest,
                         ::testing::Values(GameOverCase{"NeonDrive", 0.2, false},
                                           GameOverCase{"NeonDrive", 0.3, true},
                                           GameOverCase{"FirstFlick", 0.9, false}));

TEST_F(GameSceneTest, AContinueRestartsTheMusicNineBeatsBeforeTheFailedEntry) {
  play("NeonDrive");
  runFrames(120);
  ASSERT_NE(controller->beatsTrack, nullptr);
  // Read once before the loop, because the expected position uses the tempo in force at the
  // resume, and later beats may change it.
  const float beat = controller->gameState.currentBeatDuration;
  struct Case {
    int failedBeat;
    double musicAt;
    int beatCount;
  };
  // Beat 5 would lead to 5 - 9 = -4, so the music restarts at 0 with a beat count of 0. Beat 40
  // gives count 40 - 9 = 31 and a time nine current beat lengths before its own timestamp.
  const Case cases[] = {
      {5, 0, 0},
      {40, controller->beatsTrack->beat(40)->timestamp - 9 * beat, 31},
  };
  for (const Case& c : cases) {
    judge().lastFailedMotionControlBeat = c.failedBeat;
    controller->gameIsOver = true;
    controller->resumeFromGameOver();
    EXPECT_FALSE(controller->gameIsOver);
    // Checked before another frame runs, as playback moves the position on.
    EXPECT_NEAR(music().time(), c.musicAt, 1e-3) << "failed beat " << c.failedBeat;
    EXPECT_EQ(controller->currentBeatCount, c.beatCount) << "failed beat " << c.failedBeat;
    runFrames(90);
    EXPECT_TRUE(music().isPlaying()) << "failed beat " << c.failedBeat;
  }
}

TEST_F(GameSceneTest, ASegmentPicksOneOfTheOtherTwoSchemesNeverPurple) {
  play("NeonDrive");
  // A fixed seed makes the sequence of picks repeatable, so the check on the set below can't fail
  // by chance.
  engine::random().seed(7);
  std::set<ColorScheme> picked;
  for (int i = 0; i < 40; ++i) {
    const ColorScheme before = controller->currentBackgroundScheme;
    controller->onMusicSegment(static_cast<float>(i));
    EXPECT_NE(controller->currentBackgroundScheme, before);
    EXPECT_NE(controller->currentBackgroundScheme, ColorScheme::COLOR_PURPLE);
    EXPECT_FLOAT_EQ(controller->lastSegmentValue, static_cast<float>(i));
    picked.insert(controller->currentBackgroundScheme);
  }
  // From any scheme there are two others to pick, and over 40 segments all three non-purple ones
  // turn up.
  EXPECT_EQ(picked.size(), 3u);
  // In rainbow mode a segment must leave the scheme alone.
  controller->rainbowMode = true;
  const ColorScheme held = controller->currentBackgroundScheme;
  controller->onMusicSegment(99);
  EXPECT_EQ(controller->currentBackgroundScheme, held) << "the last section keeps its colours";
}

TEST_F(GameSceneTest, ABeatSetsTheTempoAndTheLastSectionsBeatStartsTheRainbow) {
  play("NeonDrive");
  const int last = controller->songData.lastSectionBeatNumber;
  // One beat short of the last section: the tempo is taken over, 60 / 120 = 0.5 s a beat, but the
  // rainbow stays off.
  controller->onMusicBeat({.index = last - 1, .timestamp = 50, .bpm = 120});
  EXPECT_EQ(controller->currentBeatCount, last - 1);
  EXPECT_FLOAT_EQ(controller->gameState.currentBeatDuration, 0.5f);
  EXPECT_FLOAT_EQ(controller->gameState.lastBeatTimeStamp, 50);
  EXPECT_FALSE(controller->rainbowMode);
  controller->gameIsOver = true;
  // Exactly the beat that would start the rainbow. It is sent again below with the flag cleared,
  // so the game over is the single difference between the two calls.
  controller->onMusicBeat({.index = last, .timestamp = 51, .bpm = 60});
  EXPECT_FALSE(controller->rainbowMode) << "a game over ignores beats";
  controller->gameIsOver = false;
  controller->onMusicBeat({.index = last, .timestamp = 51, .bpm = 60});
  EXPECT_TRUE(controller->rainbowMode);
  EXPECT_FLOAT_EQ(controller->gameState.currentBeatDuration, 1.0f);
}

TEST_F(GameSceneTest, AHiddenWindowHoldsTheMusicAndTheJudgesClock) {
  play("NeonDrive");
  runFrames(60);
  // Both clocks are sampled, as the judge keeps its own time beside the music's and either could
  // run on alone.
  const double heard = music().time();
  const float judged = judge().currentAudioTime;
  world.backend().queuePauseChange(true);
  // Four seconds hidden, far more than the tolerance used after the return, so time that leaked
  // through would show.
  runFrames(240);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_DOUBLE_EQ(music().time(), heard);
  EXPECT_FLOAT_EQ(judge().currentAudioTime, judged);

  world.backend().queuePauseChange(false);
  runFrames(30);
  EXPECT_TRUE(music().isPlaying());
  // 30 frames are half a second. Had the hidden time counted, the clock would be about 4.5 s
  // ahead.
  EXPECT_NEAR(judge().currentAudioTime, heard + 0.5, 0.1) << "on from where it stopped";

  // A hidden tab's hide and show can reach the game as the show alone.
  ASSERT_FALSE(judge().shouldQueryAudioTime);
  // Called directly with no pause before it. The judge must then ask for the audio time again, and
  // the music that is already playing must go on.
  world.app().setApplicationPaused(false);
  EXPECT_TRUE(judge().shouldQueryAudioTime);
  EXPECT_TRUE(music().isPlaying());
}

TEST_F(GameSceneTest, TheFinishLightsTheFireworksAndADiamondPopsUpInItsDisplay) {
  play("FirstFlick");
  // Inactive until the finish, so the activity checked below comes from the call.
  EXPECT_FALSE(controller->fireworksLeft->object().activeSelf());
  controller->finishLineJustReached();
  for (engine::ParticleSystem* fireworks :
       {controller->fireworksLeft.get(), controller->fireworksRight.get()}) {
    ASSERT_NE(fireworks, nullptr);
    EXPECT_TRUE(fireworks->object().activeSelf());
    EXPECT_TRUE(fireworks->isPlaying());
  }
  // The display has children of its own, so the pop-ups are measured against this count and not
  // against zero.
  const std::size_t before = controller->diamondsDisplay->children().size();
  // Two in the same frame must give two separate pop-ups; the second may not replace the first.
  controller->addDiamond();
  controller->addDiamond();
  EXPECT_EQ(controller->diamondsDisplay->children().size(), before + 2);
  runFrames(120);
  EXPECT_EQ(controller->diamondsDisplay->children().size(), before) << "each goes once shown";
}

}  // namespace
}  // namespace game
