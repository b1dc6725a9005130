// The names the scenes of the game are loaded by. They sit in a namespace of their own so that
// a screen which keeps its own copy of one of them does not clash with these.
#pragma once

namespace game::scene_names {

inline constexpr char MAIN_MENU[] = "MainMenu";
inline constexpr char LOADING_SCENE[] = "LoadingScene";
inline constexpr char GAME_SCENE[] = "GameScene";
inline constexpr char TUTORIAL_SCENE[] = "TutorialScene";
inline constexpr char AD_SCENE[] = "AdScene";
inline constexpr char END_GAME[] = "EndGame";

}  // namespace game::scene_names
