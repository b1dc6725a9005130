// UserData: per-song results, the diamond balance and the day of the last game, on the
// preference store. `level` arguments are song ids. The date comes from
// engine::localNow(), which tests set with engine::setLocalNowOverride.
#pragma once

#include <string>
#include <string_view>

#include "game/gameplay/score.h"

namespace game {

class UserData {
 public:
  static std::string getLastPlayedLevel();
  static void setLastPlayedLevel(std::string_view songId);
  /// The stored "yyyyMMdd" number, 0 when none.
  static int getLastDatePlayed();
  /// Stores today's local date as the "yyyyMMdd" number.
  static void setLastDatePlayed();
  /// True (and stores today) when the stored date is before today; false on the same day and
  /// when the clock was set back to an earlier day.
  static bool isFirstGameOfTheDay();
  static int getCurrentDiamondCount();
  /// Balance + count (kept within the 32-bit range).
  static void addDiamonds(int count);
  /// Balance - count, floored at 0.
  static void removeDiamonds(int count);
  /// A purchase: when the balance holds `count`, takes it and sets the integer entry
  /// `unlockKey` to 1 in one write (a crash leaves both or neither), and answers true; else
  /// changes nothing and answers false. The song list's key is SONG_UNLOCKED_FOR_X + song id.
  static bool spendDiamondsToUnlock(int count, std::string_view unlockKey);
  /// The song's play count is 0.
  static bool isNewLevel(std::string_view level);
  static void incrementPlayCountForLevel(std::string_view level);
  /// The stored best (0 hearts and 0 accuracy when none).
  static Score getCurrentBestForLevel(std::string_view level);
  /// Hearts and accuracy are written together: a crash leaves both or neither.
  static void setBestForLevel(const Score& score, std::string_view level);
  /// True (and stores it) when more hearts, or as many hearts and a strictly higher accuracy.
  static bool isBestScoreForLevel(const Score& score, std::string_view level);

  /// Today's local date as the number yyyyMMdd (e.g. 20240131).
  static int todayAsNumber();
};

}  // namespace game
