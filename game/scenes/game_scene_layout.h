// The scene layout that the game screen's components expect, built into the scene being built:
// the main camera with its bloom, ramp masks and render effects; the background grid; the speed
// streaks with their own camera; the canvas with the song's title and artist, the judgement
// words, the hearts and the white panel; and the GameScene root wired to all of them. The game,
// the tutorial and the showcase scenes build on it.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class GameScene;
class MainCamera;
class ScrollingFTLEffect;
class MotionControlResults;
class HeartInGameDisplay;

struct GameSceneLayout {
  engine::Ref<GameScene> gameScene;
  engine::Ref<MainCamera> mainCamera;
  engine::Ref<ScrollingFTLEffect> ftlEffect;
  engine::Ref<MotionControlResults> motionControlResults;
  engine::Ref<HeartInGameDisplay> hearts;
  engine::Ref<engine::SceneObject> canvas;
};

/// Builds the layout; call from a scene builder. Nothing animates until GameScene::setup().
GameSceneLayout buildGameSceneLayout();

}  // namespace game
