// Rich text, UTF-8 and the layout of a label's lines with a fixed-width test font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Every character is 50 wide and 100 high (ascent 80); the icon font alone has U+F000..U+F0FF.
class FixedFont : public GlyphSource {
 public:
  explicit FixedFont(bool icons) : icons_(icons) {}
  float ascent(float size) const override { return 0.8f * size; }
  float lineHeight(float size) const override { return size; }
  bool glyph(char32_t cp, float size, bool bold, SourceGlyph& out) const override {
    // Each instance answers only for its own side: the icon font refuses 'A' and the text font
    // refuses U+F04B. That makes a glyph's source show which font was asked successfully.
    const bool isIcon = cp >= 0xF000 && cp <= 0xF0FF;
    if (isIcon != icons_)
      return false;
    // At size 100 a regular character is 50 wide and a bold one 55. A space keeps its width but
    // has height 0, so it takes room in the line without leaving a quad.
    const float w = size / 2 + (bold ? 5 : 0);
    const float h = cp == U' ' ? 0 : size * 0.7f;
    out = {{0, 0, w, h}, {0, 0, 1, 1}, w, nullptr};
    return true;
  }

 private:
  bool icons_;
};

TEST(RichText, ColourAndBoldTagsMakeRuns) {
  const Color white{1, 1, 1, 1};
  const auto runs =
      parseRichText("WHEN THE <color=#65c0ff>LIGHT</color> REACHES <b>THE CENTER</b>", white);
  // An assertion that stops the test, since the lines below index four runs.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, U"WHEN THE ");
  EXPECT_EQ(runs[1].text, U"LIGHT");
  EXPECT_NEAR(runs[1].color.r, 0x65 / 255.0f, 1e-6f);
  EXPECT_NEAR(runs[1].color.g, 0xc0 / 255.0f, 1e-6f);
  EXPECT_NEAR(runs[1].color.b, 1, 1e-6f);
  EXPECT_EQ(runs[2].text, U" REACHES ");
  EXPECT_EQ(runs[2].color, white);
  EXPECT_EQ(runs[3].text, U"THE CENTER");
  EXPECT_TRUE(runs[3].bold);
  EXPECT_FALSE(runs[0].bold);
}

TEST(RichText, WhatIsNotATagShowsAsWritten) {
  struct Case {
    const char* text;
    std::u32string shown;
  };
  // A tag counts only when it is complete and known: a bad or five-digit colour and a closing tag
  // with nothing open stay as text, while an opening <b> is consumed even if it is never closed.
  const Case cases[] = {
      {"a < b", U"a < b"},
      {"<i>x</i>", U"<i>x</i>"},
      {"<color=#zzzzzz>x</color>", U"<color=#zzzzzz>x</color>"},
      {"<color=#12345>x", U"<color=#12345>x"},
      {"</b>x", U"</b>x"},
      {"<b>unclosed", U"unclosed"},
  };
  for (const Case& c : cases) {
    std::u32string shown;
    for (const TextRun& r : parseRichText(c.text, {}))
      shown += r.text;
    EXPECT_EQ(shown, c.shown) << c.text;
  }
  // With the last argument false, tags are not interpreted and come through as plain characters.
  std::u32string plain;
  for (const TextRun& r : parseRichText("<b>x</b>", {}, false))
    plain += r.text;
  EXPECT_EQ(plain, U"<b>x</b>");
}

TEST(Utf8, IconCodePointsRoundTrip) {
  for (char32_t cp : {U'A', U'\u00e9', U'\uf04b', U'\uf023', U'\U0001F3B5'})
    EXPECT_EQ(decodeUtf8(encodeUtf8(cp)), std::u32string(1, cp));
  // 0xF04B splits into the bits 1111, 000001 and 001011, which behind the prefixes 1110, 10 and 10
  // give EF 81 8B.
  EXPECT_EQ(encodeUtf8(0xF04B), "\xEF\x81\x8B");
}

using TextLayoutTest = UiTest;

TEST_F(TextLayoutTest, WrapsAtSpacesAndAligns) {
  Text& text = element("Label", {0, 0}, {400, 400}).addComponent<Text>();
  text.setFontSize(100);
  text.setText("AB CD EFGH");
  const FixedFont font(false);
  text.setAlignment(Text::Alignment::UPPER_LEFT);
  auto glyphs = text.layout(font, nullptr).glyphs;
  // With the two spaces left out, index 4 is "E", which the checks below rely on.
  ASSERT_EQ(glyphs.size(), 8u);  // spaces have no quad
  // 50 units a character: "G" would pass 400, so the line breaks at the space before "EFGH".
  EXPECT_FLOAT_EQ(glyphs[0].rect.x, -200);
  EXPECT_FLOAT_EQ(glyphs[0].rect.y, 200 - 80);  // baseline one ascent below the top
  EXPECT_FLOAT_EQ(glyphs[4].rect.x, -200);      // "E" starts the second line
  EXPECT_FLOAT_EQ(glyphs[4].rect.y, 200 - 100 - 80);

  text.setAlignment(Text::Alignment::MIDDLE_CENTER);
  glyphs = text.layout(font, nullptr).glyphs;
  // Line 1 "AB CD" is 250 wide; two lines of 100 centred in 400.
  EXPECT_FLOAT_EQ(glyphs[0].rect.x, -125);
  // The 200-high block starts at y = 100, and its first baseline lies one ascent of 80 lower, at
  // 20.
  EXPECT_FLOAT_EQ(glyphs[0].rect.y, 100 - 80);
  text.setAlignment(Text::Alignment::LOWER_RIGHT);
  glyphs = text.layout(font, nullptr).glyphs;
  EXPECT_FLOAT_EQ(glyphs.back().rect.x + glyphs.back().rect.width, 200);
  // The last line's bottom sits on the rectangle's edge at -200, and its baseline is 100 - 80 = 20
  // above that.
  EXPECT_FLOAT_EQ(glyphs.back().rect.y, -200 + 20);

  text.setHorizontalOverflow(Text::HorizontalOverflow::OVERFLOW);
  text.setAlignment(Text::Alignment::UPPER_LEFT);
  glyphs = text.layout(font, nullptr).glyphs;
  // "E" is the seventh character, so six widths of 50 precede it, both spaces included. The
  // 500-wide line runs past the 400-wide rectangle.
  EXPECT_FLOAT_EQ(glyphs[4].rect.x, -200 + 6 * 50);  // one line
}

TEST_F(TextLayoutTest, TruncatesLinesBelowTheRectangleAndKeepsColours) {
  Text& text = element("Label", {0, 0}, {200, 200}).addComponent<Text>();
  text.setFontSize(100);
  text.setColor({1, 1, 1, 1});
  text.setText("A\n<color=#ff0000>B</color>\nC");
  const FixedFont font(false);
  auto glyphs = text.layout(font, nullptr).glyphs;
  // The rectangle is 200 high and holds two lines of 100, so "C" is dropped until vertical
  // overflow is allowed.
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[1].color, (Color{1, 0, 0, 1}));
  text.setVerticalOverflow(Text::VerticalOverflow::OVERFLOW);
  EXPECT_EQ(text.layout(font, nullptr).glyphs.size(), 3u);
}

TEST_F(TextLayoutTest, IconsComeFromTheIconFont) {
  Text& text = element("Icon", {0, 0}, {400, 200}).addComponent<Text>();
  text.setIcon(0xF04B);
  const FixedFont font(false), icons(true);
  // Without an icon font, a code point the text font refuses yields no quad.
  EXPECT_TRUE(text.layout(font, nullptr).glyphs.empty());
  const auto glyphs = text.layout(font, &icons).glyphs;
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].source, &icons);
  // Passing an icon font must not divert ordinary characters: the minus sign still comes from the
  // text font.
  text.setText("-150");
  EXPECT_EQ(text.layout(font, &icons).glyphs[0].source, &font);
  // A text font that maps something at a private-use code point does not win over the icons.
  struct Greedy : FixedFont {
    Greedy() : FixedFont(false) {}
    bool glyph(char32_t cp, float size, bool bold, SourceGlyph& out) const override {
      // Picks whichever kind of FixedFont accepts the code point, so this font never refuses one.
      // The icon font can then only win by being preferred, not as a fallback.
      return FixedFont(cp >= 0xF000 && cp <= 0xF0FF).glyph(cp, size, bold, out);
    }
  } greedy;
  text.setIcon(0xF001);
  EXPECT_EQ(text.layout(greedy, &icons).glyphs[0].source, &icons);
}

}  // namespace
}  // namespace engine::ui
