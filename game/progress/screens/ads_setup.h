// The game's side of the rewarded ads: the build's game ids and the one-time initialisation that
// the results screen and the start-up scenes call.
#pragma once

#include <string>
#include <string_view>

namespace game {

/// The game id the build gives `platform` (engine::SystemInfo::platform): the iOS one for
/// "ios", the other one for every other platform.
std::string adsGameIdFor(std::string_view platform);

/// Initialises the installed provider with this platform's game id unless it already is, and
/// gives the local provider its card. Safe to call from every scene.
void initializeAdsIfNeeded();

}  // namespace game
