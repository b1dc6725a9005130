// SongsConfig: the root of the catalogue file "Songs/SongsConfig".
#pragma once

#include <string>
#include <vector>

#include "game/songs/song_tier.h"

namespace game {

class SongsConfig {
 public:
  std::vector<std::string> genres;  ///< read and kept
  std::vector<SongTier> songTiers;  ///< in progression order
};

}  // namespace game
