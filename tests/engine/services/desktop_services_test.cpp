// Desktop services: language tags from the locale variables.
#include <gtest/gtest.h>

#include <utility>

#include "engine/platform/posix/desktop_services.h"

namespace engine {
namespace {

TEST(DesktopServicesTest, LanguageTagsComeFromTheLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr-FR"}, {"en_US", "en-US"}, {"de_DE@euro", "de-DE"},
      {"C", "en-US"},           {"", "en-US"},      {"POSIX", "en-US"}};
  for (const auto& [locale, tag] : cases)
    EXPECT_EQ(languageTagFromLocale(locale), tag) << locale;
}

}  // namespace
}  // namespace engine
