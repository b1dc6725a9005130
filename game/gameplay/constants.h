// Constants: the gameplay constants, the ids of the three short songs
// (DESIGN.md, "Content") and every preference key text. Other code names the
// constant, never the text. Composed keys are plain concatenations (prefix + id).
#pragma once

#include <string>

namespace game {

class Constants {
 public:
  // Detector options: bit flags combined with OR; no option uses the value 1.
  static constexpr int DETECTOR_MODE_NORMAL = 0;
  static constexpr int DETECTOR_MODE_DISABLE_STRICT_CHECKS = 2;
  static constexpr int DETECTOR_MODE_HIGHER_THRESHOLD = 4;
  static constexpr int DETECTOR_MODE_DISABLE_POINT_BELOW_CHECK = 8;

  static constexpr int DEFAULT_NUMBER_OF_LIVES = 3;
  static constexpr bool PORTRAIT_MODE = true;

  // Base names of the background gradients (+ "-" + device class), as in assets/manifest.json.
  static inline const std::string BOTTOM_GRADIENT_NAME = "bottomGradient";
  static inline const std::string TOP_GRADIENT_NAME = "topGradient";
  // The background layers' full alphas.
  static constexpr float BACKGROUND_NOISE_ALPHA_MAX = 1.0f;
  static constexpr float BACKGROUND_BOTTOM_GRADIENT_ALPHA_MAX = 0.8f;
  static constexpr float BACKGROUND_STARS_ALPHA_MAX = 0.95f;
  static constexpr float BACKGROUND_DOTS_ALPHA_MAX = 0.85f;

  // The three short songs: the first songs of tiers 1, 2 and 3.
  static inline const std::string SHORT_SONG_1 = "FirstFlick";
  static inline const std::string SHORT_SONG_2 = "BackBeat";
  static inline const std::string SHORT_SONG_3 = "SideStep";

  // Progress entries.
  static inline const std::string SETTINGS_CURRENT_NUMBER_OF_HEARTS = "_num_hearts";
  static inline const std::string SETTINGS_GAME_PROGRESS_BASE = "game_progress_";
  static inline const std::string SETTINGS_TUTORIAL_COMPLETE = "_tutorial_complete";
  static inline const std::string SETTINGS_DIAMONDS_UNLOCKED = "_diamond_unlocked";
  static inline const std::string SONG_UNLOCKED_FOR_X = "songunlocked_";

  // Per-song results, currency and days.
  static inline const std::string BEST_HEART_FOR_LEVEL_X = "heartsfor_";
  static inline const std::string BEST_ACCURACY_FOR_LEVEL_X = "accuracyfor_";
  static inline const std::string PLAY_COUNT_FOR_LEVEL_X = "playcountfor_";
  static inline const std::string DIAMONDS_COUNT = "diamonds";
  static inline const std::string LAST_PLAYED_LEVEL = "lastPlayedLevel";
  static inline const std::string LAST_DATE_PLAYED = "lastPlayedDate";

  // Scene hand-over and menu state.
  static inline const std::string SETTINGS_CURRENT_TUTORIAL_MOTION_CONTROL =
      "current_tutorial_motion_control";
  static inline const std::string SETTINGS_BACK_FROM_LEVEL = "back_from_level";
  static inline const std::string SETTINGS_CURRENT_MENU_SCROLL_POSITION = "menu_scroll_position";
  static inline const std::string SETTINGS_LAST_TUTORIAL_ID_COMPELTED =
      "last_tutorial_id_completed";
  // The same text as the line above on purpose: both constants address one entry.
  static inline const std::string SETTINGS_SHOULD_PROMPT_FOR_REVIEW = "last_tutorial_id_completed";
  static inline const std::string SETTINGS_LAST_TIER_ID_UNLOCKED = "last_tier_id_unlocked";
  static inline const std::string SETTINGS_CURRENT_PLAYER_LEVEL = "player_level";
  static inline const std::string SETTINGS_CURRENT_SCORE_STREAK = "current_score_streak";

  // Device entries.
  static inline const std::string SETTINGS_NO_GYROSCOPE = "settings_no_gyroscope";
  static inline const std::string SETTINGS_FORCE_NOGYRO_TIP = "settings_gyrotip";

  // Settings entries (their behaviour belongs to the user settings).
  static inline const std::string SETTINGS_OVERRIDE_I18N = "override_i18n";
  static inline const std::string SETTINGS_RUMBLE = "settings_rumble";
  static inline const std::string SETTINGS_LATENCY = "settings_latency";
  static inline const std::string SETTINGS_OVERRIDE_UNLOCK_SONGS = "override_unlock_songs";
};

}  // namespace game
