// The "Showcase" scene: the game screen with everything it can show, to a steady generated beat
// (Showcase, showcase.h). Opened with `--showcase` on the desktop and `#showcase` on the web.
#pragma once

namespace engine {
class SceneManager;
}  // namespace engine

namespace game {

inline constexpr char SHOWCASE_SCENE[] = "Showcase";

void registerShowcaseScene(engine::SceneManager& scenes);

}  // namespace game
