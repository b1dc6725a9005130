// The "EndGame" scene, the results of a song: the falling background, the song's title and
// artist, the hearts, the accuracy with its bar, the best score, the diamond panel with its
// counter and achievements, the ×5 video button (shown once the diamond animation ends), and
// the retry and back-to-menu buttons under the scene's fade, all wired to an EndGame component.
// Opened alone, with no result waiting, it shows a sample result of the first song.
#pragma once

#include <memory>

namespace engine {
class SceneManager;
namespace ui {
struct AnimatorController;
}  // namespace ui
}  // namespace engine

namespace game {

/// Registers "EndGame" (scene_names::END_GAME).
void registerEndGameScene(engine::SceneManager& scenes);

/// The score group's clips: "animate" brings the accuracy in, "animate100" also makes it pulse.
std::shared_ptr<const engine::ui::AnimatorController> endGameScoreAnimatorController();
/// The diamond panel's clip "addDiamond": the "+n" and the achievement's text rise and fade, the
/// diamond bumps, and the end calls EndGame::ADD_DIAMOND_EVENT.
std::shared_ptr<const engine::ui::AnimatorController> endGameDiamondsAnimatorController();

}  // namespace game
