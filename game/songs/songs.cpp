/*
 * Loads the song catalogue, then the file of each song its tiers list, and answers lookups over
 * the two. Loading runs either in one call or in small steps; both ways end by setting
 * `initialized`, after which neither does anything more. A missing catalogue becomes an empty one,
 * and a song that cannot be read or mapped is left out, so a tier may list an id that has no song
 * data. Returned pointers refer to the stored records and do not outlast a reset.
 */
#include "game/songs/songs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/assets.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/progress/game_progress.h"
#include "game/songs/songs_json.h"

namespace game {
namespace {

const std::string CATALOGUE_PATH = "Songs/SongsConfig";

// Maps catalogue text; on failure logs the step-wise path's line and answers an empty one.
SongsConfig mapCatalogue(const std::string& text) {
  JsonMapping<SongsConfig> mapped = mapSongsConfig(text);
  if (mapped.ok())
    return std::move(*mapped.value);
  engine::log("Exception caught when reading SongsConfig.json: " + mapped.error);
  return SongsConfig{};
}

}  // namespace

// An empty catalogue still counts as set: the tier count is 0, and the step-wise path moves on to
// its end.
void Songs::useEmptyCatalogue() {
  engine::log("Songs: " + CATALOGUE_PATH + " is missing; going on with an empty catalogue");
  config = SongsConfig{};
}

void Songs::initializeSynchronously() {
  if (initialized)
    return;
  engine::log("Songs.initialize() - parsing SongsConfig.json");
  std::optional<std::string> text = engine::assets().readText(CATALOGUE_PATH);
  if (text) {
    config = mapCatalogue(*text);
  } else {
    useEmptyCatalogue();
  }
  // `config` holds a value on both branches above, so it can be dereferenced here even when the
  // file was missing.
  for (const SongTier& tier : config->songTiers) {
    engine::log("Loading SongTier data with id: " + tier.id);
    for (const std::string& songId : tier.songIds)
      addSongDataForId(songId);
  }
  initialized = true;
}

// Does one piece of work per call: the catalogue, one song, the move to the next tier, or the
// final flag. One tier with two songs takes five calls: one read, two songs, one move and one to
// set `initialized`.
void Songs::initializeAsyncStep() {
  if (initialized)
    return;
  if (!config) {
    std::optional<std::string> text = engine::assets().readText(CATALOGUE_PATH);
    if (text) {
      config = mapCatalogue(*text);
    } else {
      useEmptyCatalogue();  // instead of retrying on every step without end
    }
    return;
  }
  // The two indices keep the place between calls. A tier without songs costs just the one call
  // that moves past it.
  if (_initTierIndex < static_cast<int>(config->songTiers.size())) {
    const SongTier& tier = config->songTiers[static_cast<std::size_t>(_initTierIndex)];
    if (_initSongIndex < static_cast<int>(tier.songIds.size())) {
      addSongDataForId(tier.songIds[static_cast<std::size_t>(_initSongIndex)]);
      ++_initSongIndex;
    } else {
      ++_initTierIndex;
      _initSongIndex = 0;
    }
    return;
  }
  initialized = true;
}

// The catalogue's id only chooses the file. Later lookups compare the `id` stored inside the
// record, so the two have to match for the song to be found.
void Songs::addSongDataForId(std::string_view songId) {
  const std::string id(songId);
  engine::log("Loading SongData for " + id);
  const std::string path = "Songs/" + id;
  std::optional<std::string> text = engine::assets().readText(path);
  if (!text)
    return;  // missing (or refused by the asset root): the song is absent
  JsonMapping<SongData> mapped = mapSongData(*text);
  if (!mapped.ok()) {
    engine::log("Songs: " + path + " does not map to SongData (" + mapped.error +
                "); the song is left out");
    return;
  }
  availableSongs.push_back(std::move(*mapped.value));
}

int Songs::getTierCount() {
  return config ? static_cast<int>(config->songTiers.size()) : 0;
}

const SongTier* Songs::getTierAt(int index) {
  // Without a catalogue the count is 0, so this test also protects the dereference below. Callers
  // may pass an index one past the end and get null.
  if (index < 0 || index >= getTierCount())
    return nullptr;
  return &config->songTiers[static_cast<std::size_t>(index)];
}

const SongTier* Songs::getTierWithId(std::string_view id) {
  if (!config)
    return nullptr;
  for (const SongTier& tier : config->songTiers) {
    if (tier.id == id)
      return &tier;
  }
  return nullptr;
}

const SongData* Songs::getSongDataBySongId(std::string_view id) {
  for (const SongData& song : availableSongs) {
    if (song.id == id)
      return &song;
  }
  return nullptr;
}

namespace {
// Answers -1 both for an unknown id and for a catalogue that is not loaded, so callers need a
// single test.
int indexOfTier(const SongsConfig* config, std::string_view tierId) {
  if (!config)
    return -1;
  for (std::size_t i = 0; i < config->songTiers.size(); ++i) {
    if (config->songTiers[i].id == tierId)
      return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

std::optional<std::string> Songs::getPreviousTierId(std::string_view tierId) {
  const int i = indexOfTier(getConfig(), tierId);
  // Index 0 has no tier before it and -1 means not found; both give no answer.
  if (i <= 0)
    return std::nullopt;
  return getTierAt(i - 1)->id;
}

std::optional<std::string> Songs::getNextTierId(std::string_view tierId) {
  const int i = indexOfTier(getConfig(), tierId);
  // The -1 needs its own test: -1 + 1 is 0, which would otherwise pass as the first tier.
  if (i < 0 || i + 1 >= getTierCount())
    return std::nullopt;
  return getTierAt(i + 1)->id;
}

// Walks from the last tier down, so the first available one it meets is the furthest. The answer
// is an empty string if none is available.
std::string Songs::getLastAvailableTierId() {
  for (int i = getTierCount() - 1; i >= 0; --i) {
    const SongTier* tier = getTierAt(i);
    if (GameProgress::isTierAvailable(tier->id))
      return tier->id;
  }
  return "";
}

std::string Songs::getTutorialIdForTierId(std::string_view tierId) {
  const SongTier* tier = getTierWithId(tierId);
  // An empty answer can mean an unknown tier as well as a tier without a tutorial.
  return tier ? tier->tutorialId : "";
}

std::string Songs::getTierIdForTutorialId(std::string_view tutorialId) {
  if (!config)
    return "";
  for (const SongTier& tier : config->songTiers) {
    if (tier.tutorialId == tutorialId)
      return tier.id;
  }
  return "";
}

std::string Songs::getTierIdForSongId(std::string_view songId) {
  if (!config)
    return "";
  for (const SongTier& tier : config->songTiers) {
    if (std::find(tier.songIds.begin(), tier.songIds.end(), songId) != tier.songIds.end()) {
      return tier.id;
    }
  }
  return "";
}

// Tries the next song of the same tier, then the first song of the next tier if that is open, then
// the first song of the catalogue. With tiers (a, b) and (c), a leads to b, b leads to c or, while
// the second tier is closed, back to a, and c leads to a. A song without loaded data gives an
// empty string.
std::string Songs::getNextSong(std::string_view songId) {
  if (!getSongDataBySongId(songId))
    return "";
  // The song's tier: the first tier that lists it (as getTierIdForSongId).
  int tierIndex = -1;
  for (int i = 0; i < getTierCount() && tierIndex < 0; ++i) {
    const std::vector<std::string>& ids = getTierAt(i)->songIds;
    if (std::find(ids.begin(), ids.end(), songId) != ids.end())
      tierIndex = i;
  }
  if (tierIndex < 0)
    return "";
  const SongTier* tier = getTierAt(tierIndex);

  // The tier was chosen because it lists this song, so the search always finds it and `it + 1` is
  // at most the end.
  auto it = std::find(tier->songIds.begin(), tier->songIds.end(), songId);
  if (it + 1 != tier->songIds.end())
    return *(it + 1);

  // After the last tier this is null, and the search falls through to the start of the catalogue.
  if (const SongTier* next = getTierAt(tierIndex + 1)) {
    // A tier without a tutorial counts as done, so availability alone decides for it.
    const bool tutorialDone =
        next->tutorialId.empty() || GameProgress::isTutorialCompleteForTier(next->id);
    if (GameProgress::isTierAvailable(next->id) && tutorialDone && !next->songIds.empty()) {
      return next->songIds.front();
    }
  }
  const SongTier* first = getTierAt(0);
  return first && !first->songIds.empty() ? first->songIds.front() : "";
}

void Songs::markSongUnlocked(std::string_view id) {
  // Each song has its own preference key, made of the shared prefix and the song's id.
  engine::prefs().setInt(Constants::SONG_UNLOCKED_FOR_X + std::string(id), 1);
}

// Clears the step indices together with the data, so that the next step-wise load starts again
// from the catalogue.
void Songs::resetForTests() {
  initialized = false;
  _initTierIndex = 0;
  _initSongIndex = 0;
  config.reset();
  availableSongs.clear();
}

}  // namespace game
