// Services on a desktop (Linux): the OS's local clock, the language from the locale settings,
// the memory size from /proc/meminfo, opening a URL with xdg-open. Vibration has no desktop
// equivalent and is only counted.
#pragma once

#include "engine/services/services.h"

namespace engine {

class DesktopServices : public Services {
 public:
  LocalDateTime localNow() const override;
  SystemInfo systemInfo() const override;
  void vibrate() override {}
  void setKeepScreenOn(bool on) override { keepScreenOn_ = on; }
  /// Starts `xdg-open <url>` with the URL as one argument; no shell is involved.
  void openUrl(std::string_view url) override;

 private:
  bool keepScreenOn_ = false;
};

/// "fr_FR.UTF-8" → "fr-FR"; "" or "C" / "POSIX" → "en-US".
std::string languageTagFromLocale(std::string_view locale);
/// Megabytes of "MemTotal:" in the text of /proc/meminfo (given in kB); 0 without that line.
int systemMemoryMBFromMeminfo(std::string_view meminfo);

}  // namespace engine
