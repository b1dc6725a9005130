// browserPlatform: which system a browser runs on, from what the page can read of it, so the
// game's iOS and Android branches also run on phones that play in the browser. Pure, so it is
// tested natively; the web services feed it from navigator.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct BrowserFacts {
  std::string_view userAgentDataPlatform;  ///< navigator.userAgentData.platform; "" without it
  std::string_view userAgent;              ///< navigator.userAgent
  int maxTouchPoints = 0;                  ///< navigator.maxTouchPoints
};

/// "ios" (iPhone, iPad, iPod; an iPad that reports itself as a Macintosh with touch),
/// "android", or "web" for any other browser. userAgentData decides where the browser has it.
std::string browserPlatform(const BrowserFacts& facts);

}  // namespace engine
