// The fonts are real TrueType files with their licences beside them, the icon font has every
// code point the menus use, the text fonts can draw every character of both locales, and each
// is cut down to what we show (a whole face would weigh on a phone's first download).
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <set>

#include "tests/tools/bake_sprites/asset_tree.h"

namespace {

using asset_tree::manifest;
using asset_tree::root;

// Loads the fonts named in the manifest with stb_truetype and checks their licences, glyph
// coverage and file size. The loader returns the bytes, the parsed info and a success flag
// together, because info points into bytes and glyph lookups need both alive. Tests check the flag
// before any lookup. A UTF-8 decoder turns texts into sets of code points, which are then looked
// up one by one in the font.
struct Font {
  std::string bytes;
  stbtt_fontinfo info{};
  bool ok = false;
};

Font loadFont(const std::string& id) {
  Font f;
  const std::string path = manifest().at("fonts").at(id).at("path");
  const auto bytes = asset_tree::readFile(root() / (path + ".ttf"));
  if (!bytes)
    return f;
  // Stored before parsing, since stbtt_InitFont keeps a pointer to the buffer it is given instead
  // of copying it.
  f.bytes = *bytes;
  const auto* data = reinterpret_cast<const unsigned char*>(f.bytes.data());
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  // The offset is -1 when the data is not a recognised font, so the sign is tested before parsing
  // starts there.
  f.ok = offset >= 0 && stbtt_InitFont(&f.info, data, offset) != 0;
  return f;
}

// Code points of a UTF-8 text; a malformed sequence gives U+FFFD.
std::set<char32_t> codePoints(const std::string& s) {
  std::set<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 matches nothing and gives 0.
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.insert(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives
    // U+00E9.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.insert(cp);
    i += n;
  }
  return out;
}

TEST(assets_Fonts, EveryFontIsATrueTypeFileWithItsLicenceBeside) {
  for (const auto& [id, font] : manifest().at("fonts").items()) {
    EXPECT_TRUE(loadFont(id).ok) << id << " is missing or not a font";
    const std::filesystem::path licence = font.at("licence").get<std::string>();
    const std::filesystem::path dir = (root() / font.at("path").get<std::string>()).parent_path();
    // The name comes from the folder that holds the licence: "a/b/c.txt" is looked for as
    // LICENSE-b.txt.
    const auto text = asset_tree::readFile(
        dir / ("LICENSE-" + licence.parent_path().filename().string() + ".txt"));
    EXPECT_TRUE(text && !text->empty()) << id << " has no licence beside it";
  }
}

TEST(assets_Fonts, IconFontHasEveryCodePointTheMenusUse) {
  const Font icons = loadFont("ICONS");
  ASSERT_TRUE(icons.ok);
  for (const auto& [name, hex] : manifest().at("iconCodePoints").items()) {
    const int cp = std::stoi(hex.get<std::string>(), nullptr, 16);
    // Glyph 0 is the missing-glyph box, so it means the font lacks the code point.
    EXPECT_NE(stbtt_FindGlyphIndex(&icons.info, cp), 0) << name << " U+" << hex.get<std::string>();
  }
}

TEST(assets_Fonts, TextFontsDrawEveryCharacterOfBothLocales) {
  std::set<char32_t> used;
  for (const auto& [id, path] : manifest().at("locales").items()) {
    const auto text = asset_tree::readFile(root() / (path.get<std::string>() + ".json"));
    ASSERT_TRUE(text) << path;
    // The raw JSON is scanned, so keys and punctuation such as braces must be drawable too.
    used.merge(codePoints(*text));
  }
  used.erase(U'\n');
  for (const char* id : {"TEXT", "TEXT_BOLD"}) {
    const Font font = loadFont(id);
    ASSERT_TRUE(font.ok) << id;
    for (char32_t cp : used) {
      EXPECT_NE(stbtt_FindGlyphIndex(&font.info, static_cast<int>(cp)), 0)
          << id << " lacks U+" << std::hex << static_cast<int>(cp);
    }
  }
}

TEST(assets_Fonts, PriceFontDrawsPrices) {
  const Font price = loadFont("PRICE");
  ASSERT_TRUE(price.ok);
  for (char32_t cp : codePoints("-0123456789")) {
    EXPECT_NE(stbtt_FindGlyphIndex(&price.info, static_cast<int>(cp)), 0) << static_cast<char>(cp);
  }
}

TEST(assets_Fonts, FontsAreSubsetToWhatTheGameShows) {
  const struct {
    const char* id;
    std::size_t mostBytes;
  } cases[] = {{"TEXT", 150000}, {"TEXT_BOLD", 150000}, {"PRICE", 150000}, {"ICONS", 20000}};
  for (const auto& c : cases) {
    const Font font = loadFont(c.id);
    ASSERT_TRUE(font.ok) << c.id;
    EXPECT_LE(font.bytes.size(), c.mostBytes) << c.id;
  }
}

}  // namespace
