// The one start-up path: registerGame() gives an App every scene of the game (and, as they land,
// its object templates), and openScene() opens one by name. The desktop (main.cpp), the web
// (web_main.cpp) and the tests all start this way; `--scene <name>` and `#scene=<name>` reach
// openScene() for review and tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class App;
}  // namespace engine

namespace game {

/// The renderer's sample with the first song, kept for checking a device's drawing.
inline constexpr char SAMPLE_SCENE[] = "SampleScene";
/// The scene the game opens when none is asked for: the menu (the logo scene comes first once
/// the start-up scenes land).
inline constexpr const char* FIRST_SCENE = "MainMenu";

/// Registers every scene of the game with `app`, and Escape / back. Call once per App.
void registerGame(engine::App& app);

/// The names of the scenes registerGame() registers, in a stable order.
const std::vector<std::string>& gameSceneNames();

/// Loads the named scene (the first scene when `name` is empty) at the end of this frame. An
/// unknown name is logged with the list of scenes and opens nothing: false.
bool openScene(engine::App& app, std::string_view name);

/// The scene named by a page address's fragment: "#scene=<name>" gives the name (percent-escapes
/// decoded), "#sensors" the sensor check, "#showcase" the showcase; anything else "".
std::string sceneFromFragment(std::string_view fragment);

}  // namespace game
