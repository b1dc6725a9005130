// The catalogue "Songs/SongsConfig" from its source (assets/scores/catalogue.json, in the
// catalogue's own form) checked against the scores it lists.
#pragma once

#include <string>

#include "game/songs/songs_config.h"

namespace compose {

/// Reads the catalogue source and checks it: tiers TIER_1..TIER_4 with the tutorials poum,
/// tchic, left_right and up; three or four songs a tier, each with a score in `scoresDir`
/// charted for its tier; the three short songs first in tiers 1 to 3. An empty genre list is
/// filled from the scores. Throws std::runtime_error saying what is wrong.
game::SongsConfig buildCatalogue(const std::string& cataloguePath, const std::string& scoresDir);

}  // namespace compose
