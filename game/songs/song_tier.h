// SongTier: one tier of the catalogue, with its tutorial and songs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class SongTier {
 public:
  std::string id;                       ///< "TIER_1" ... "TIER_4"
  std::string tutorialId;               ///< "poum", "tchic", "left_right", "up", or "" for none
  std::string tutorialFullName;         ///< shown after "TUTORIAL - "
  std::string tutorialMotionControl;    ///< icon sprite "small" + this
  int32_t numberOfHeartsToAdvance = 0;  ///< total hearts before the next tier opens
  std::vector<std::string> songIds;     ///< the tier's songs, in order
};

}  // namespace game
