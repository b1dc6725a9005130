// SettingsManager: the settings tab's component. When it starts it repairs two stored entries
// that older installs may lack, so their readers find a value.
#pragma once

#include "engine/core/component.h"

namespace game {

class SettingsManager : public engine::Component {
 public:
  /// The player level reads 0 (missing): 1 is stored. The score streak reads -1 (missing): 0.
  static void repairStoredEntries();

 protected:
  void start() override { repairStoredEntries(); }
};

}  // namespace game
