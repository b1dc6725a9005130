// MotionControl: one entry of a song's chart. Read from song files by
// game/songs, expanded into charts by SongDataMapper, consumed by the scheduler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class MotionControl {
 public:
  // The movement type texts; these exact values appear in song files.
  static inline const std::string TYPE_NOT_SET = "";
  static inline const std::string TYPE_NONE = "none";
  static inline const std::string TYPE_FRONT = "poum";
  static inline const std::string TYPE_BACK = "tchic";
  static inline const std::string TYPE_LEFT = "left";
  static inline const std::string TYPE_RIGHT = "right";
  static inline const std::string TYPE_UP = "up";
  static inline const std::string TYPE_FINISH = "finish";
  static inline const std::string TYPE_DIAMOND = "diamond";

  /// All numbers 0, `half` false, `timestamp` -1, `type` "".
  MotionControl() = default;
  /// `offset` and `length` 0, `timestamp` -1.
  MotionControl(int32_t beat, std::string type, bool half, int32_t part);

  /// A new entry with all seven fields equal to this one's.
  MotionControl copy() const { return *this; }
  /// Same `beat`, `type`, `half` and `part`; `offset`, `length` and `timestamp` are ignored.
  bool equals(const MotionControl& other) const;

  /// Equal texts, or "poum" with "diamond" in either order (a diamond dot is a forward flick).
  static bool areSameType(std::string_view type1, std::string_view type2);
  /// True exactly for (diamond, tchic), (poum, tchic), (tchic, poum), (tchic, diamond),
  /// (left, right), (right, left).
  static bool areOppositeType(std::string_view type1, std::string_view type2);

  int32_t beat = 0;      ///< beat index in the song's beat track
  bool half = false;     ///< shifted off the beat by `part` half-beats
  int32_t part = 0;      ///< half-beats added when `half` is set
  float offset = 0;      ///< seconds added to the beat's time
  int32_t length = 0;    ///< upward entry: long-run length in beats; <= 0 means the default
  float timestamp = -1;  ///< seconds of song audio, set when scheduled; never in files
  std::string type;      ///< one of the TYPE_ texts
};

}  // namespace game
