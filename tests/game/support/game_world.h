// GameWorld: the headless game of a test in one call. It captures the log, puts back every static
// service of the game, the screen size, the graphics facts, the asset root, the preference store
// and the platform services, and registers the game (registerGame) on a fresh headless App.
// Declare it first in a fixture so that everything the test builds dies before it.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/render/graphics_info.h"
#include "engine/render/screen.h"

namespace game {

struct GameWorldDef {
  engine::ScreenSize screen{};        ///< 1080 × 1920 portrait unless told
  engine::GraphicsInfo graphics{};    ///< the weakest GL ES 3.0 device unless told
  std::filesystem::path assetRoot{};  ///< empty: the build's asset tree ($FLICKBEAT_ASSET_ROOT)
  bool registerGame = true;           ///< false: a bare App, for tests of one piece
};

class GameWorld {
 public:
  explicit GameWorld(const GameWorldDef& def = {});
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  engine::App& app() { return *app_; }
  engine::HeadlessBackend& backend() { return *backend_; }
  /// Every line logged since the world was made.
  engine::LogCapture& log() { return log_; }

  /// Opens the scene through the game's opener and runs `frames` frames; false for an unknown
  /// scene or one that did not become the active scene.
  bool open(std::string_view scene, int frames = 2);

  /// Puts back every static service of the game and of the engine that tests touch.
  static void resetStatics(const GameWorldDef& def);

 private:
  engine::LogCapture log_;
  std::unique_ptr<engine::App> app_;
  engine::HeadlessBackend* backend_ = nullptr;
};

}  // namespace game
