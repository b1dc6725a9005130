// Checks of the catalogue against the game's expectations and the scores.
#include "tools/compose/catalogue.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "game/gameplay/constants.h"
#include "game/songs/songs_json.h"
#include "tools/compose/score.h"

namespace compose {

namespace {

// Maps the catalogue, then holds it against fixed expectations and the score files, and returns a
// copy whose genre list may have been filled. The checks run from the whole to the single song, so
// later ones can rely on earlier ones, and the first that fails ends the build with an exception
// naming the place.
void require(bool condition, const std::string& path, const std::string& message) {
  if (!condition)
    throw std::runtime_error(path + ": " + message);
}

}  // namespace

game::SongsConfig buildCatalogue(const std::string& cataloguePath, const std::string& scoresDir) {
  const auto mapped = game::mapSongsConfig(readTextFile(cataloguePath));
  // The mapped value may be read only once this has passed.
  require(mapped.ok(), cataloguePath, mapped.error);
  game::SongsConfig config = *mapped.value;
  static const std::string TUTORIALS[] = {"poum", "tchic", "left_right", "up"};
  const std::string shortSongs[] = {game::Constants::SHORT_SONG_1, game::Constants::SHORT_SONG_2,
                                    game::Constants::SHORT_SONG_3};
  // Has to come before the loop, which uses the tier's index to read the four tutorials.
  require(config.songTiers.size() == 4, cataloguePath, "the catalogue needs exactly four tiers");
  std::set<std::string> seen;
  // Decided before the loop, because the first genre added there would make the list look filled.
  const bool fillGenres = config.genres.empty();
  for (std::size_t t = 0; t < config.songTiers.size(); ++t) {
    const game::SongTier& tier = config.songTiers[t];
    const std::string where = cataloguePath + ": tier " + tier.id;
    require(tier.id == "TIER_" + std::to_string(t + 1), where,
            "must be TIER_" + std::to_string(t + 1));
    require(tier.tutorialId == TUTORIALS[t], where, "its tutorial must be " + TUTORIALS[t]);
    // Also ensures that there is a first song for the check below.
    require(tier.songIds.size() >= 3 && tier.songIds.size() <= 4, where,
            "needs three or four songs");
    if (t < 3)
      require(tier.songIds.front() == shortSongs[t], where, "must open with " + shortSongs[t]);
    for (const std::string& id : tier.songIds) {
      // The set spans all tiers, so a song listed in two different tiers is caught too.
      require(seen.insert(id).second, where, "song " + id + " is listed twice");
      const Score score = loadScore(scoresDir + "/" + id + ".json");
      require(score.id == id, where, "the score of " + id + " has the id " + score.id);
      require(score.tier == static_cast<int>(t + 1), where,
              "the score of " + id + " is charted for tier " + std::to_string(score.tier));
      const bool known =
          std::find(config.genres.begin(), config.genres.end(), score.genre) != config.genres.end();
      if (fillGenres && !known && !score.genre.empty())
        config.genres.push_back(score.genre);
    }
  }
  return config;
}

}  // namespace compose
