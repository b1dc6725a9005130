/*
 * Keeps the settings in static members and copies each change to the preference store in the same
 * call. initialize() has to come before a toggle or a latency change: a toggle made earlier
 * inverts the built-in default instead of the player's stored choice.
 */
#include "game/progress/settings/user_settings.h"

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/preference_store.h"
#include "game/gameplay/constants.h"
#include "game/gameplay/debug_flags.h"

namespace game {

namespace {

constexpr float IOS_LATENCY_MS = 200;
constexpr float OTHER_LATENCY_MS = 300;

}  // namespace

float UserSettings::defaultLatency() {
  return engine::services().systemInfo().platform == "ios" ? IOS_LATENCY_MS : OTHER_LATENCY_MS;
}

void UserSettings::initialize() {
  if (initialized)
    return;
  engine::log("UserSettings: Initialization.");
  const engine::PreferenceStore& store = engine::prefs();
  language = store.getString(Constants::SETTINGS_OVERRIDE_I18N, "");
  rumble = store.getInt(Constants::SETTINGS_RUMBLE, 1) == 1;
  // Without a stored latency the platform default applies, 200 on "ios" and 300 elsewhere; it is
  // not written back here.
  latency = store.getFloat(Constants::SETTINGS_LATENCY, defaultLatency());
  // A stored 1 counts only while the debug flag is on.
  unlockAllSongs =
      DebugFlags::unlockAllSongs && store.getInt(Constants::SETTINGS_OVERRIDE_UNLOCK_SONGS, 0) == 1;
  initialized = true;
}

void UserSettings::toggleUserSetting(std::string_view setting) {
  if (setting == "unlock") {
    unlockAllSongs = !unlockAllSongs;
    engine::prefs().setInt(Constants::SETTINGS_OVERRIDE_UNLOCK_SONGS, unlockAllSongs ? 1 : 0);
  } else if (setting == "rumble") {
    rumble = !rumble;
    engine::prefs().setInt(Constants::SETTINGS_RUMBLE, rumble ? 1 : 0);
  }
}

void UserSettings::setAudioLatency(float latencyMs) {
  latency = latencyMs;
  engine::prefs().setFloat(Constants::SETTINGS_LATENCY, latencyMs);
}

// The store is left alone, so the next initialize() reads the stored entries again.
void UserSettings::resetForTests() {
  initialized = false;
  language.clear();
  unlockAllSongs = false;
  rumble = true;
  latency = 0;
}

}  // namespace game
