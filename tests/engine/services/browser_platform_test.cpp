// browserPlatform: the system a browser reports, from real-looking user agents and
// userAgentData platforms, including iPadOS posing as a Macintosh.
#include <gtest/gtest.h>

#include "engine/services/browser_platform.h"

namespace engine {
namespace {

// The facts are listed as the userAgentData platform, the user agent and the number of touch
// points. An empty platform leaves the user agent and touch points to decide.
struct Case {
  const char* what;
  BrowserFacts facts;
  const char* platform;
};

constexpr const char* IPHONE_SAFARI =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) Version/17.2 Mobile/15E148 Safari/604.1";
// Has "CriOS" where Safari has "Version", so the system has to be read from the device part, not
// from the browser's name.
constexpr const char* IPHONE_CHROME =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
    "Gecko) CriOS/120.0.6099.119 Mobile/15E148 Safari/604.1";
constexpr const char* IPAD_MOBILE =
    "Mozilla/5.0 (iPad; CPU OS 12_5_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/12.1.2 Mobile/15E148 Safari/604.1";
constexpr const char* IPOD =
    "Mozilla/5.0 (iPod touch; CPU iPhone OS 15_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
    "like Gecko) Version/15.6 Mobile/15E148 Safari/604.1";
// Used for two rows that differ only in touch points: 5 must give "ios" and 0 must give "web".
// Nothing in the string itself can tell them apart.
constexpr const char* MACINTOSH_SAFARI =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/17.2 Safari/605.1.15";
// Names both Linux and Android, while the desktop string below names Linux alone and must give
// "web"; finding "Linux" therefore settles nothing.
constexpr const char* ANDROID_CHROME =
    "Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Mobile Safari/537.36";
// Has neither "Linux" nor "Chrome", so Android must be recognised without them.
constexpr const char* ANDROID_FIREFOX =
    "Mozilla/5.0 (Android 14; Mobile; rv:121.0) Gecko/121.0 Firefox/121.0";
constexpr const char* LINUX_DESKTOP_CHROME =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
    "Safari/537.36";
constexpr const char* WINDOWS_EDGE =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0";
// Paired with 10 touch points, as is the Windows string: touch counts as a sign of iPadOS only
// together with a Macintosh user agent, or these rows would turn into "ios".
constexpr const char* CHROMEBOOK =
    "Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";

TEST(BrowserPlatformTest, NamesThePhonesSystemAndWebForEveryOtherBrowser) {
  const Case cases[] = {
      {"Safari on an iPhone", {"", IPHONE_SAFARI, 5}, "ios"},
      {"Chrome on an iPhone", {"", IPHONE_CHROME, 5}, "ios"},
      {"an old iPad", {"", IPAD_MOBILE, 5}, "ios"},
      {"an iPod touch", {"", IPOD, 5}, "ios"},
      {"iPadOS asking for the desktop page", {"", MACINTOSH_SAFARI, 5}, "ios"},
      {"a Mac without touch", {"", MACINTOSH_SAFARI, 0}, "web"},
      {"Firefox on Android", {"", ANDROID_FIREFOX, 5}, "android"},
      {"Chrome on Android, by userAgentData", {"Android", ANDROID_CHROME, 5}, "android"},
      {"Chrome on Android, user agent only", {"", ANDROID_CHROME, 5}, "android"},
      {"Chrome on Linux", {"Linux", LINUX_DESKTOP_CHROME, 0}, "web"},
      {"Edge on a Windows touch screen", {"Windows", WINDOWS_EDGE, 10}, "web"},
      {"a Chromebook's touch screen", {"Chrome OS", CHROMEBOOK, 10}, "web"},
      {"no user agent at all", {"", "", 0}, "web"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(browserPlatform(c.facts), c.platform) << c.what;
}

}  // namespace
}  // namespace engine
