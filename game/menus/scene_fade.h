// The full-screen fade that opens and closes a scene: a black image over the whole canvas whose
// Animator plays "fadeIn" (black to clear) when the scene opens, and "fadeOut" (clear to black)
// on the trigger of that name, calling the listeners of "onFadeComplete" at its end.
#pragma once

#include <memory>

namespace engine {
class SceneObject;
namespace ui {
class Animator;
struct AnimatorController;
}  // namespace ui
}  // namespace engine

namespace game {

namespace scene_fade {
inline constexpr char FADE_IN[] = "fadeIn";
inline constexpr char FADE_OUT[] = "fadeOut";  ///< the trigger and its clip
inline constexpr char ON_FADE_COMPLETE[] = "onFadeComplete";
/// Seconds each way; shorter than the buttons' 0.7 s wait, so a button's scene goes dark first.
inline constexpr float FADE_SECONDS = 0.5f;
}  // namespace scene_fade

/// The clips of the fade, shared by every scene.
std::shared_ptr<const engine::ui::AnimatorController> sceneFadeController();

/// Adds the fade as the last child of `canvas` (so it draws over everything) and returns its
/// animator. The image never takes the pointer.
engine::ui::Animator& createSceneFade(engine::SceneObject& canvas);

}  // namespace game
