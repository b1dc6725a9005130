// Fuzz target for locale files: any bytes, stored as the French locale, must load or be
// refused cleanly, and lookups must answer afterwards (their key or a translation, with any
// count). The sanitizers are the judge.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/assets.h"
#include "game/foundation/i18n.h"

namespace {

namespace fs = std::filesystem;

// One asset root per process, the locale file rewritten for every input.
const fs::path& localeFile() {
  static const fs::path file = [] {
    const fs::path root =
        fs::temp_directory_path() / ("flickbeat_locale_fuzz_" + std::to_string(getpid()));
    fs::create_directories(root / "Locales");
    engine::setAssetRoot(root);
    return root / "Locales" / "fr-FR.json";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;
  {
    std::ofstream out(localeFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  game::i18n::resetForTests();
  game::i18n::setLocale("fr-FR");
  for (const char* count : {"0", "1", "7", "-2"})
    game::i18n::__("{0} stars", {count});
  game::i18n::__("NOT YET");
  return 0;
}
