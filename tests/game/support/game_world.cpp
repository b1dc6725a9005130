/*
 * Resets the game's static services, builds a headless App for a test and opens scenes on it. The
 * constructor resets first and creates the App afterwards, so the App starts with the screen,
 * graphics facts and asset root of the def. The statics belong to the whole process, so making a
 * second GameWorld also resets what a first one is using.
 */
#include "tests/game/support/game_world.h"

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/headless.h"
#include "engine/storage/assets.h"
#include "engine/tween/tween.h"
#include "game/foundation/asset_loader.h"
#include "game/foundation/audio_node_library.h"
#include "game/foundation/bt_helper.h"
#include "game/foundation/colors.h"
#include "game/foundation/device.h"
#include "game/foundation/i18n.h"
#include "game/foundation/timer.h"
#include "game/gameplay/debug_flags.h"
#include "game/progress/current_level.h"
#include "game/progress/settings/user_settings.h"
#include "game/scenes/register_game.h"
#include "game/songs/song_data_mapper.h"
#include "game/songs/songs.h"
#include "game/visual/dimensions.h"

namespace game {

namespace {

// An unset or empty variable falls back to assets, relative to the working directory.
std::filesystem::path builtAssetRoot() {
  const char* root = std::getenv("FLICKBEAT_ASSET_ROOT");
  return root && *root ? std::filesystem::path(root) : std::filesystem::path("assets");
}

}  // namespace

void GameWorld::resetStatics(const GameWorldDef& def) {
  engine::setHeadlessScreenSize(def.screen);
  engine::setHeadlessGraphicsInfo(def.graphics);
  engine::setAssetRoot(def.assetRoot.empty() ? builtAssetRoot() : def.assetRoot);
  engine::setAudioOutput(nullptr);
  engine::tween::resetForTests();
  Songs::resetForTests();
  SongDataMapper::resetForTests();
  CurrentLevel::resetForTests();
  DebugFlags::resetForTests();
  i18n::resetForTests();
  Colors::resetForTests();
  Timer::TimerManager::resetForTests();
  Device::resetForTests();
  AudioNodeLibrary::resetForTests();
  AssetLoader::resetForTests();
  Dimensions::resetForTests();
  UserSettings::resetForTests();
  BTHelper::resetForTests();
}

GameWorld::GameWorld(const GameWorldDef& def) {
  resetStatics(def);
  engine::HeadlessApp headless = engine::makeHeadlessApp();
  app_ = std::move(headless.app);
  backend_ = headless.backend;
  if (def.registerGame)
    registerGame(*app_);
}

GameWorld::~GameWorld() {
  // The App goes first, so tween state left by its teardown is cleared too and does not reach the
  // next test.
  app_.reset();
  engine::tween::resetForTests();
}

bool GameWorld::open(std::string_view scene, int frames) {
  if (!openScene(*app_, scene))
    return false;
  // The frames run before the check, so a scene that has been replaced by then counts as a
  // failure.
  app_->runFrames(frames);
  return app_->scenes().activeScene().name() == scene;
}

}  // namespace game
