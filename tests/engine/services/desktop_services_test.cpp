// Desktop services: language tags from the locale variables, memory from /proc/meminfo.
#include <gtest/gtest.h>

#include <utility>

#include "engine/platform/posix/desktop_services.h"

namespace engine {
namespace {

// Whatever follows "." or "@" is dropped and the underscore becomes a hyphen; locales that name no
// language fall back to "en-US".
TEST(DesktopServicesTest, LanguageTagsComeFromTheLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr-FR"}, {"en_US", "en-US"}, {"de_DE@euro", "de-DE"},
      {"C", "en-US"},           {"", "en-US"},      {"POSIX", "en-US"}};
  for (const auto& [locale, tag] : cases)
    EXPECT_EQ(languageTagFromLocale(locale), tag) << locale;
}

// Kilobytes are divided by 1024 and rounded down: 16303428 gives 15921. The field may stand on any
// line but must match its whole name, so "SwapMemTotal" does not count. A missing or overflowing
// number gives 0.
TEST(DesktopServicesTest, SystemMemoryComesFromMemTotal) {
  const std::pair<const char*, int> cases[] = {
      {"MemTotal:       16303428 kB\nMemFree:         1234567 kB\n", 15921},
      {"MemFree:          524288 kB\nMemTotal:        2097152 kB\n", 2048},
      {"MemFree:          524288 kB\n", 0},
      {"SwapMemTotal:    2097152 kB\n", 0},
      {"MemTotal:\n", 0},
      {"MemTotal: 99999999999999999999999 kB\n", 0},
      {"", 0}};
  for (const auto& [meminfo, megabytes] : cases)
    EXPECT_EQ(systemMemoryMBFromMeminfo(meminfo), megabytes) << meminfo;
}

TEST(DesktopServicesTest, ThisMachineReportsItsMemory) {
  EXPECT_GT(DesktopServices().systemInfo().systemMemoryMB, 0);
}

}  // namespace
}  // namespace engine
