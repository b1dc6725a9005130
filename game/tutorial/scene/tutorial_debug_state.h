// The tutorial's state for the page's tests, as JSON: the tutorial clock, the next target's
// time, the hits, and once the completion dialog shows, the centre of its main button.
#pragma once

#include <string>

namespace engine {
class App;
}  // namespace engine

namespace game {

/// {"running": false} outside "TutorialScene"; otherwise {"running": true, "time": s,
/// "next": s or null, "hits": n, "ok": null or [x, y]} with the button's centre as fractions
/// of the screen from its top-left corner.
std::string tutorialDebugState(engine::App& app);

}  // namespace game
