#include "engine/services/browser_platform.h"

#include <cctype>

namespace engine {
namespace {

bool has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string browserPlatform(const BrowserFacts& facts) {
  if (!facts.userAgentDataPlatform.empty()) {
    const std::string platform = lowercase(facts.userAgentDataPlatform);
    return platform == "android" || platform == "ios" ? platform : "web";
  }
  const std::string_view agent = facts.userAgent;
  // iPadOS asks for desktop pages by default and then names itself a Macintosh; only the
  // touch screen gives it away.
  if (has(agent, "iPhone") || has(agent, "iPad") || has(agent, "iPod") ||
      (has(agent, "Macintosh") && facts.maxTouchPoints > 1))
    return "ios";
  if (has(agent, "Android"))
    return "android";
  return "web";
}

}  // namespace engine
