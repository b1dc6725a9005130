// Songs: the static song catalogue. Loads "Songs/SongsConfig" and one song
// file per song from engine::assets(), in one call or one file per call (the splash screen's
// step-wise form), then answers lookups. Main thread only.
//
// Failures never reach the caller: a missing or unmappable catalogue gives an empty one; a
// missing or unmappable song file leaves that song out (see songs.cpp for the log lines).
// Song ids are joined into asset paths, so an id that leaves the asset root ("../x") is
// refused by engine::Assets and the song is absent.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "game/songs/song_data.h"
#include "game/songs/songs_config.h"

namespace game {

class Songs {
 public:
  static bool isInitialized() { return initialized; }
  /// Loads everything at once; does nothing when already initialised.
  static void initializeSynchronously();
  /// One loading step (at most one file); does nothing when already initialised. A catalogue
  /// of T tiers holding S songs completes on call 1 + S + T + 1.
  static void initializeAsyncStep();
  /// Loads "Songs/<songId>" and appends it to the loaded songs (when it exists and maps).
  static void addSongDataForId(std::string_view songId);

  // Lookups. Returned pointers stay valid until resetForTests() (the catalogue lives for
  // the whole run); none is nullptr / std::nullopt.
  static int getTierCount();
  static const SongTier* getTierAt(int index);
  static const SongTier* getTierWithId(std::string_view id);
  static const SongData* getSongDataBySongId(std::string_view id);
  static std::optional<std::string> getPreviousTierId(std::string_view tierId);
  static std::optional<std::string> getNextTierId(std::string_view tierId);
  /// From the last tier towards the first, the first available one; "" when none is.
  static std::string getLastAvailableTierId();
  static std::string getTutorialIdForTierId(std::string_view tierId);
  static std::string getTierIdForTutorialId(std::string_view tutorialId);
  static std::string getTierIdForSongId(std::string_view songId);
  /// The song to offer after `songId` ("" when it is not loaded or in no tier).
  static std::string getNextSong(std::string_view songId);
  /// Stores 1 under SONG_UNLOCKED_FOR_X + id.
  static void markSongUnlocked(std::string_view id);

  /// The loaded catalogue, or nullptr while none is loaded.
  static const SongsConfig* getConfig() { return config ? &*config : nullptr; }
  /// The loaded songs, tier by tier, song by song.
  static const std::deque<SongData>& getAvailableSongs() { return availableSongs; }

  /// Forgets everything loaded (tests only).
  static void resetForTests();

 private:
  static void useEmptyCatalogue();

  static inline bool initialized = false;
  static inline int _initTierIndex = 0;
  static inline int _initSongIndex = 0;
  static inline std::optional<SongsConfig> config;
  static inline std::deque<SongData> availableSongs;  // deque: pointers stay valid on append
};

}  // namespace game
