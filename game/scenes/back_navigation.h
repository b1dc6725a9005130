// The player's "back": Escape on the desktop, the browser's back button or gesture on the web
// (the web backend hands it over as an Escape press). Each scene may name the scene that back
// opens; from a scene that names none, back leaves the game: the desktop quits the App, the web
// lets the browser go back out of the page. Start at installBackNavigation().
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class App;
}  // namespace engine

namespace game {

/// From a scene's name to the name of the scene that back opens from it.
using BackTable = std::map<std::string, std::string, std::less<>>;

/// The game's own table.
const BackTable& gameBackTable();

/// Makes every Escape press of `app` go back by the game's table. Call once per App.
void installBackNavigation(engine::App& app);
/// The same with another table (tests name scenes of their own).
void installBackNavigation(engine::App& app, BackTable table);

}  // namespace game
