/*
 * Answers the engine's questions about the host from the C library, the environment and /proc, and
 * opens addresses through a child process. systemInfo() gathers the raw text and leaves the
 * parsing to two free functions that depend on nothing but their argument. Whatever cannot be read
 * becomes a default: en-US, one processor or 0 MB.
 */
#include "engine/platform/posix/desktop_services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

LocalDateTime DesktopServices::localNow() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // struct tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string languageTagFromLocale(std::string_view locale) {
  // Without a '.' or '@' the cut is npos, and substr keeps the whole name.
  const std::size_t cut = locale.find_first_of(".@");
  locale = locale.substr(0, cut);
  if (locale.empty() || locale == "C" || locale == "POSIX")
    return "en-US";
  std::string tag(locale);
  for (char& c : tag) {
    if (c == '_')
      c = '-';
  }
  return tag;
}

int systemMemoryMBFromMeminfo(std::string_view meminfo) {
  // Constant views, not "\n" + key: g++ 12 at -O3 takes that concatenation for an
  // overlapping copy (-Wrestrict).
  constexpr std::string_view line = "\nMemTotal:";
  constexpr std::string_view key = line.substr(1);
  std::size_t at = 0;
  // The key counts only at the start of a line. The text's first line has no newline before it, so
  // it is tested apart.
  if (!meminfo.starts_with(key)) {
    at = meminfo.find(line);
    if (at == std::string_view::npos)
      return 0;
    // Steps over the newline, so that `at` is the start of the key on both paths.
    ++at;
  }
  at = meminfo.find_first_not_of(' ', at + key.size());
  if (at == std::string_view::npos)
    return 0;
  long long kilobytes = 0;
  const char* end = meminfo.data() + meminfo.size();
  // from_chars stops at the first non-digit, which leaves the unit unread: "16384000 kB" gives
  // 16384000, then 16000 MB below.
  if (std::from_chars(meminfo.data() + at, end, kilobytes).ec != std::errc() || kilobytes < 0)
    return 0;
  return static_cast<int>(std::min<long long>(kilobytes / 1024, INT_MAX));
}

namespace {

int systemMemoryMB() {
  std::ifstream file("/proc/meminfo");
  std::stringstream text;
  text << file.rdbuf();
  return systemMemoryMBFromMeminfo(text.str());
}

}  // namespace

SystemInfo DesktopServices::systemInfo() const {
  const char* lang = std::getenv("LC_ALL");
  // A variable set to an empty string counts as unset and falls through to the next one.
  if (!lang || !*lang)
    lang = std::getenv("LC_MESSAGES");
  if (!lang || !*lang)
    lang = std::getenv("LANG");
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  return {"desktop", languageTagFromLocale(lang ? lang : ""),
          processors > 0 ? static_cast<int>(processors) : 1, "desktop", systemMemoryMB()};
}

void DesktopServices::openUrl(std::string_view url) {
  const std::string address(url);
  // A leading '-' would reach xdg-open as an option instead of an address.
  if (address.empty() || address.front() == '-') {
    log("Not opening \"" + address + "\": not an address");
    return;
  }
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    log("Could not start xdg-open for " + address);
    return;
  }
  // xdg-open hands over to the browser and exits soon; reap finished ones on each call so no
  // zombies pile up, without ever blocking the frame.
  static std::vector<pid_t> children;
  children.push_back(pid);
  // waitpid gives 0 while the child still runs; its pid once reaped, or -1 on an error, takes it
  // off the list.
  std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
