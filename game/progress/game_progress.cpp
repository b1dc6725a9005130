/*
 * Answers questions about progress from two sources: counters and flags in the preference store,
 * and the tiers and songs of the catalogue. No answer is cached here, so each call reflects the
 * store at that moment. The tier rules build on one another: availability asks whether the
 * previous tier is complete, and completion compares the total hearts with that tier's
 * requirement. Flags for tutorials and unlocked songs live under keys from getFullSettingName().
 */
#include "game/progress/game_progress.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/songs/songs.h"

namespace game {
namespace {

// The catalogue's tier list, loaded first.
const std::vector<SongTier>& tiers() {
  Songs::initializeSynchronously();
  // Static because the function returns a reference. Without a configuration the callers loop over
  // this empty list, so no tier counts as available.
  static const std::vector<SongTier> none;
  const SongsConfig* config = Songs::getConfig();
  return config ? config->songTiers : none;
}

// Returns -1 for an unknown id, which callers must test before indexing. If an id occurs twice,
// the first one counts.
int indexOfTier(std::string_view tierId) {
  const std::vector<SongTier>& list = tiers();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == tierId)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int GameProgress::getCurrentNumberOfHearts() {
  Songs::initializeSynchronously();
  return engine::prefs().getInt(Constants::SETTINGS_CURRENT_NUMBER_OF_HEARTS, 0);
}

void GameProgress::addToNumberOfHearts(int numberOfHearts) {
  // Added in 64 bits and then clamped, since an int sum could overflow: 2147483647 + 1 is stored
  // as 2147483647. A negative argument lowers the total.
  const long long total = static_cast<long long>(getCurrentNumberOfHearts()) + numberOfHearts;
  const long long clamped = std::min<long long>(std::max<long long>(total, INT32_MIN), INT32_MAX);
  engine::prefs().setInt(Constants::SETTINGS_CURRENT_NUMBER_OF_HEARTS, static_cast<int>(clamped));
}

int GameProgress::getRequiredNumberOfHeatsForTier(std::string_view tierId) {
  const int i = indexOfTier(tierId);
  return i < 0 ? 0 : tiers()[static_cast<std::size_t>(i)].numberOfHeartsToAdvance;
}

bool GameProgress::isTierComplete(std::string_view tierId) {
  return getCurrentNumberOfHearts() >= getRequiredNumberOfHeatsForTier(tierId);
}

bool GameProgress::isTierAvailable(std::string_view tierId) {
  const int i = indexOfTier(tierId);
  if (i <= 0)
    return true;  // the first tier, or an id that is not in the catalogue
  // Compares all hearts earned so far with the previous tier's own requirement, not with a sum
  // over tiers. If that tier asks for 10, this one is closed at 9 hearts and open at 10.
  return isTierComplete(tiers()[static_cast<std::size_t>(i - 1)].id);
}

// Tests every tier instead of stopping at the first closed one. If requirements do not rise in
// catalogue order, a later tier can count while an earlier one does not.
int GameProgress::getNumberOfTiersAvailable() {
  int count = 0;
  for (const SongTier& tier : tiers()) {
    if (isTierAvailable(tier.id))
      ++count;
  }
  return count;
}

bool GameProgress::isTutorialCompleteForTier(std::string_view tierId) {
  Songs::initializeSynchronously();
  return engine::prefs().getInt(getFullSettingName(tierId, Constants::SETTINGS_TUTORIAL_COMPLETE),
                                0) != 0;
}

void GameProgress::setTutorialCompleteForTier(std::string_view tierId) {
  Songs::initializeSynchronously();
  engine::prefs().setInt(getFullSettingName(tierId, Constants::SETTINGS_TUTORIAL_COMPLETE), 1);
}

bool GameProgress::arePreviousTiersCompleted(std::string_view tierId) {
  const std::vector<SongTier>& list = tiers();
  const int i = indexOfTier(tierId);
  // The tier itself is not checked: at index 2 only tiers 0 and 1 are looked at, and for the first
  // tier the loop is empty and the result true.
  const std::size_t end = i < 0 ? list.size() : static_cast<std::size_t>(i);
  for (std::size_t k = 0; k < end; ++k) {
    if (!isTutorialCompleteForTier(list[k].id))
      return false;
  }
  return true;
}

std::string GameProgress::getFirstUncompletedTutorial() {
  for (const SongTier& tier : tiers()) {
    if (!isTutorialCompleteForTier(tier.id))
      return tier.tutorialId;
  }
  return "";
}

bool GameProgress::isSongLockedWithDiamonds(std::string_view songId) {
  Songs::initializeSynchronously();
  const SongData* song = Songs::getSongDataBySongId(songId);
  if (!song)
    return true;
  // A price of 0 or less means the song is never locked, and the store is not read. Otherwise it
  // is locked until its flag holds something other than 0.
  return song->unlockWithDiamonds > 0 &&
         engine::prefs().getInt(getFullSettingName(songId, Constants::SETTINGS_DIAMONDS_UNLOCKED),
                                0) == 0;
}

int GameProgress::requiredDiamondsToUnlockSong(std::string_view songId) {
  Songs::initializeSynchronously();
  const SongData* song = Songs::getSongDataBySongId(songId);
  return song ? song->unlockWithDiamonds : 0;
}

// Joins the parts without a separator. Tiers and songs share the prefix, so the suffix tells their
// settings apart. Changing the format would leave values already saved under the old keys unread.
std::string GameProgress::getFullSettingName(std::string_view id, std::string_view suffix) {
  std::string key = Constants::SETTINGS_GAME_PROGRESS_BASE;
  key.append(id);
  key.append(suffix);
  return key;
}

}  // namespace game
