/*
 * Reads and writes the player's progress straight through the preference store and keeps no copy
 * in memory. Per-song entries are found under a constant prefix followed by the song id. Values
 * that belong together, such as a payment and its unlock, go out in one batch, and counters are
 * added up in 64 bits and clamped before they are stored.
 */
#include "game/progress/user_data.h"

#include <algorithm>
#include <cstdint>

#include "engine/services/services.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"

namespace game {
namespace {

std::string key(const std::string& prefix, std::string_view id) {
  std::string k = prefix;
  k.append(id);
  return k;
}

// The caller picks the floor: a balance of 5 less 8 becomes 0 through removeDiamonds(8), but -3
// through addDiamonds(-8).
int clampToInt(int64_t value, int64_t lo) {
  return static_cast<int>(std::clamp<int64_t>(value, lo, INT32_MAX));
}

}  // namespace

std::string UserData::getLastPlayedLevel() {
  return engine::prefs().getString(Constants::LAST_PLAYED_LEVEL, "");
}

void UserData::setLastPlayedLevel(std::string_view songId) {
  engine::prefs().setString(Constants::LAST_PLAYED_LEVEL, songId);
}

int UserData::getLastDatePlayed() {
  return engine::prefs().getInt(Constants::LAST_DATE_PLAYED, 0);
}

void UserData::setLastDatePlayed() {
  engine::prefs().setInt(Constants::LAST_DATE_PLAYED, todayAsNumber());
}

bool UserData::isFirstGameOfTheDay() {
  const int today = todayAsNumber();
  if (getLastDatePlayed() >= today)
    return false;
  engine::prefs().setInt(Constants::LAST_DATE_PLAYED, today);
  return true;
}

int UserData::getCurrentDiamondCount() {
  return engine::prefs().getInt(Constants::DIAMONDS_COUNT, 0);
}

void UserData::addDiamonds(int count) {
  // Widened before the addition, so the sum itself cannot overflow an int.
  const int64_t total = int64_t{getCurrentDiamondCount()} + count;
  engine::prefs().setInt(Constants::DIAMONDS_COUNT, clampToInt(total, INT32_MIN));
}

void UserData::removeDiamonds(int count) {
  const int64_t total = int64_t{getCurrentDiamondCount()} - count;
  engine::prefs().setInt(Constants::DIAMONDS_COUNT, clampToInt(total, 0));
}

bool UserData::spendDiamondsToUnlock(int count, std::string_view unlockKey) {
  const int balance = getCurrentDiamondCount();
  // A negative count is refused because subtracting it would raise the balance. Past this check
  // the new balance lies between 0 and the old one, so it needs no clamp.
  if (count < 0 || balance < count)
    return false;
  engine::prefs().setBatch(
      {{Constants::DIAMONDS_COUNT, balance - count}, {std::string(unlockKey), 1}});
  return true;
}

bool UserData::isNewLevel(std::string_view level) {
  return engine::prefs().getInt(key(Constants::PLAY_COUNT_FOR_LEVEL_X, level), 0) == 0;
}

void UserData::incrementPlayCountForLevel(std::string_view level) {
  const std::string k = key(Constants::PLAY_COUNT_FOR_LEVEL_X, level);
  engine::prefs().setInt(k, clampToInt(int64_t{engine::prefs().getInt(k, 0)} + 1, INT32_MIN));
}

Score UserData::getCurrentBestForLevel(std::string_view level) {
  return Score(engine::prefs().getInt(key(Constants::BEST_HEART_FOR_LEVEL_X, level), 0),
               engine::prefs().getFloat(key(Constants::BEST_ACCURACY_FOR_LEVEL_X, level), 0));
}

void UserData::setBestForLevel(const Score& score, std::string_view level) {
  engine::prefs().setBatch({{key(Constants::BEST_HEART_FOR_LEVEL_X, level), score.hearts},
                            {key(Constants::BEST_ACCURACY_FOR_LEVEL_X, level), score.accuracy}});
}

bool UserData::isBestScoreForLevel(const Score& score, std::string_view level) {
  const Score best = getCurrentBestForLevel(level);
  // 3 hearts at any accuracy beat 2 hearts; accuracy decides only between equal hearts. An equal
  // result writes nothing, so a first result of 0 hearts and 0 accuracy is no best either.
  const bool better =
      score.hearts > best.hearts || (score.hearts == best.hearts && score.accuracy > best.accuracy);
  if (better)
    setBestForLevel(score, level);
  return better;
}

int UserData::todayAsNumber() {
  const engine::LocalDateTime now = engine::localNow();
  // With the year first and two digits each for month and day, comparing the integers follows the
  // calendar: 20240131 is less than 20240201.
  return now.year * 10000 + now.month * 100 + now.day;
}

}  // namespace game
