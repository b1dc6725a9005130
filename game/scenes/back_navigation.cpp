#include "game/scenes/back_navigation.h"

#include <utility>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game {

namespace {

// Leaves the game: quit() ends the desktop's loop; the web platform takes it as "leave the page".
void leave(engine::App& app, const std::string& from) {
  engine::log("Back: leaving the game from " + from);
  app.quit();
}

void goBack(engine::App& app, const BackTable& table) {
  const std::string& from = app.scenes().activeScene().name();
  const auto entry = table.find(from);
  if (entry == table.end())
    return leave(app, from);
  if (!app.scenes().hasScene(entry->second)) {
    // A player must never be kept in a scene that back cannot leave.
    engine::logError("Back: " + from + " goes back to \"" + entry->second +
                     "\", which is not a scene; leaving the game instead");
    return leave(app, from);
  }
  app.scenes().loadScene(entry->second);
}

}  // namespace

const BackTable& gameBackTable() {
  // One line per scene that back does not leave from: {scene, the scene back opens}.
  static const BackTable table{
      {"GameScene", "MainMenu"},  // a song left half-way gives no result
      {"TutorialScene", "MainMenu"},
      {"LoadingScene", "MainMenu"},
      {"EndGame", "MainMenu"},
  };
  return table;
}

void installBackNavigation(engine::App& app) {
  installBackNavigation(app, gameBackTable());
}

void installBackNavigation(engine::App& app, BackTable table) {
  engine::App* host = &app;
  app.addStageCallback(engine::Stage::AFTER_INPUT, [host, table = std::move(table)] {
    if (host->input().keyPressedThisFrame(engine::Key::ESCAPE))
      goBack(*host, table);
  });
}

}  // namespace game
