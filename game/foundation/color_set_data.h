// ColorSetData: the id and player-facing name of one available colour set.
#pragma once

#include <string>

namespace game {

struct ColorSetData {
  std::string id;
  std::string name;  ///< shown to the player
};

}  // namespace game
