// Shared set-up for the catalogue tests: a fresh memory preference store, a fresh catalogue
// and the asset root pointed at one of fixtures/<world>/.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/assets.h"
#include "engine/storage/preference_store.h"
#include "game/progress/current_level.h"
#include "game/songs/song_data_mapper.h"
#include "game/songs/songs.h"

namespace game::testing {

inline std::string fixturePath(const std::string& world) {
  return std::string(SONGS_FIXTURE_DIR) + "/" + world;
}

/// Installs the world as the asset root with empty progress.
inline void useWorld(const std::string& world) {
  engine::setPreferenceStore(engine::makeMemoryPreferenceStore());
  engine::setAssetRoot(fixturePath(world));
  Songs::resetForTests();
  SongDataMapper::resetForTests();
  CurrentLevel::resetForTests();
}

}  // namespace game::testing
