// Platform services the game calls: the local date and time, system information, vibration,
// keeping the screen awake and opening a URL. Each backend answers them; the headless one
// records the calls so tests can see them. Reach them through engine::services().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LocalDateTime {
  int year = 2000;
  int month = 1;  ///< 1-12
  int day = 1;    ///< 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

struct SystemInfo {
  /// The system the game runs on: "ios" or "android" (a phone or tablet's browser), "web" (any
  /// other browser), "desktop" (the SDL build on Linux), "headless" (tests and simulation).
  std::string platform;
  std::string language;  ///< system language as a tag, e.g. "en-US", "fr-FR"
  int processorCount = 1;
  std::string deviceModel;
  int systemMemoryMB = 0;  ///< 0 when the platform cannot tell
};

class Services {
 public:
  virtual ~Services() = default;
  virtual LocalDateTime localNow() const = 0;
  virtual SystemInfo systemInfo() const = 0;
  virtual void vibrate() = 0;
  virtual void setKeepScreenOn(bool on) = 0;
  /// Opens the address in the user's browser; never through a shell.
  virtual void openUrl(std::string_view url) = 0;
};

/// Headless services: the real local clock (unless set), fixed system information, and a
/// record of every vibrate, keep-awake and open-URL call.
class RecordingServices : public Services {
 public:
  LocalDateTime localNow() const override;
  SystemInfo systemInfo() const override { return info; }
  void vibrate() override { ++vibrations; }
  void setKeepScreenOn(bool on) override { keepScreenOn = on; }
  void openUrl(std::string_view url) override { openedUrls.emplace_back(url); }

  SystemInfo info{"headless", "en-US", 1, "headless", 0};
  int vibrations = 0;
  bool keepScreenOn = false;
  std::vector<std::string> openedUrls;
};

/// The installed services; RecordingServices until a platform installs its own.
Services& services();
void setServices(std::unique_ptr<Services> services);

/// The local date and time: the test override when set, else the backend's clock.
LocalDateTime localNow();
/// Sets (or with nullopt clears) the date and time that localNow() answers.
void setLocalNowOverride(std::optional<LocalDateTime> now);

}  // namespace engine
