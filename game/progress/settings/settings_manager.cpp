/*
 * Fills two preference entries with starting values when they read as absent. Running it again
 * changes nothing, because the stored 1 and 0 no longer match the checks.
 */
#include "game/progress/settings/settings_manager.h"

#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"

namespace game {

void SettingsManager::repairStoredEntries() {
  engine::PreferenceStore& store = engine::prefs();
  if (store.getInt(Constants::SETTINGS_CURRENT_PLAYER_LEVEL, 0) == 0)
    store.setInt(Constants::SETTINGS_CURRENT_PLAYER_LEVEL, 1);
  if (store.getInt(Constants::SETTINGS_CURRENT_SCORE_STREAK, -1) == -1)
    store.setInt(Constants::SETTINGS_CURRENT_SCORE_STREAK, 0);
}

}  // namespace game
