// The game-over overlay's scene content: a dimmed screen with "CONTINUE?", the countdown ring
// and its number, and the two continue buttons (a video, or 50 diamonds), wired to its
// GameOverScreen. The game scene builds it once, inactive, and activates it at a game over.
#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class GameOverScreen;

/// Builds the overlay, inactive, as the last child of `canvasParent` (a canvas or an element
/// that covers the screen), so it draws over its siblings. The screen lives as long as the
/// overlay; its gameManager is left for the caller to set.
GameOverScreen* createGameOverOverlay(engine::SceneObject& canvasParent);

}  // namespace game
