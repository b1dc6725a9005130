// The development auto-play aid: in a development build, holding Enter plays the movement that
// is due, at most once every 0.05 s. Space is the keyboard's upward move, so the aid has a key
// of its own; a release build never looks at it.
#include "engine/core/app.h"
#include "engine/core/input.h"
#include "engine/input/development.h"
#include "game/gameplay/controller/game_view_controller.h"
#include "game/gameplay/judge/scrolling_game_manager.h"

namespace game {

namespace {

constexpr double FAKE_MOTION_PAUSE = 0.05;

}  // namespace

void GameViewController::pollAutoPlayAid() {
  if (engine::developmentBuild() && engine::input().keyHeld(engine::Key::ENTER) &&
      !currentlyFaking) {
    currentlyFaking = true;
    startRoutine(fakeMotion());
  }
}

engine::Routine GameViewController::fakeMotion() {
  scGameManager->fakeMotionControl(gameState);
  co_await engine::waitForSeconds(FAKE_MOTION_PAUSE);
  currentlyFaking = false;
}

}  // namespace game
