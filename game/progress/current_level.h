// CurrentLevel: the static record that carries the song to play, then its result, from scene
// to scene. Not stored; every field starts empty or 0 when the app starts.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class CurrentLevel {
 public:
  static inline std::string songId;  ///< song to play next, then the song being played
  static inline std::string song;    ///< title
  static inline std::string artist;
  static inline int32_t hearts = 0;    ///< result hearts
  static inline float accuracy = 0;    ///< result accuracy, 0 to 1
  static inline int32_t diamonds = 0;  ///< diamonds collected during the song

  /// Everything back to empty and 0 (tests only).
  static void resetForTests() {
    songId.clear();
    song.clear();
    artist.clear();
    hearts = 0;
    accuracy = 0;
    diamonds = 0;
  }
};

}  // namespace game
