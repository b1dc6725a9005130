// The player's notice that progress has stopped being saved (a full disk, a locked or read-only
// store): once a session, a banner across the top of whatever scene is showing, for a few
// seconds. The web page shows its own banner, so only the desktop installs this.
#pragma once

namespace engine {
class App;
}  // namespace engine

namespace game {

/// Listens for the store's report (engine::setSavingStoppedListener). Call before the store
/// opens, so that a store that fails at once is told too.
void listenForSavingStopped();
/// Shows the banner, once the store has reported, on the next frame of `app`.
void installSavingStoppedNotice(engine::App& app);

}  // namespace game
