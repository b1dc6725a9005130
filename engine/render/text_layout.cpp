/*
 * Turns UTF-8 text into positioned glyph quads in five stages: decode, apply tags, find glyphs,
 * break lines, place. Each stage reads what earlier ones left in a per-thread scratch store, so
 * their order is fixed. parseRichText runs just the first two and groups the characters into runs.
 * FontGlyphs lets a Font serve as a glyph source by asking it in whole pixels and dividing the
 * answers back into text units.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One character that remains after the tags are taken out. `tagged` tells that its colour came
// from a colour tag rather than from the style.
struct Styled {
  char32_t cp;
  Color color;
  bool bold;
  bool tagged;
};

// One character with its glyph and position. `style` points into Scratch::chars, so that vector
// must not change until the items have been placed.
struct Item {
  char32_t cp;
  SourceGlyph glyph;
  bool present;
  const GlyphSource* source;
  const Styled* style;
  float x;  // the pen on its line
};

// A half-open range of items. The newline or space at which a line breaks belongs to neither line,
// so it adds nothing to the width.
struct Line {
  std::size_t begin, end;  // items
  float width;
};

// Working storage kept between calls, so laying out a label allocates nothing once warm.
struct Scratch {
  std::u32string text;
  std::vector<Color> colors;
  std::vector<Styled> chars;
  std::vector<Item> items;
  std::vector<Line> lines;
};

// Each thread has its own store, but calls on one thread share it. A GlyphSource must therefore
// not lay out text itself while it is being asked for glyphs.
Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

// Malformed input never stops decoding: a bad or cut-off sequence yields U+FFFD and reading
// resumes one byte later.
void decodeInto(std::string_view text, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 0;
    if (!length || i + length > text.size()) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For E2 82 AC, length 3 leaves 2, and the
    // two following bytes make it 0x82, then 0x20AC.
    char32_t cp = length == 1 ? c : c & (0x7f >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = ok && (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    out.push_back(ok ? cp : 0xfffd);
    // After a bad sequence only the lead byte is skipped, so a good character behind it survives:
    // C3 41 gives U+FFFD and then "A".
    i += ok ? length : 1;
  }
}

bool equalsAscii(std::u32string_view text, std::string_view ascii) {
  return text.size() == ascii.size() && std::equal(text.begin(), text.end(), ascii.begin());
}

int hexDigit(char32_t c) {
  return c >= '0' && c <= '9'   ? static_cast<int>(c - '0')
         : c >= 'a' && c <= 'f' ? static_cast<int>(c - 'a' + 10)
         : c >= 'A' && c <= 'F' ? static_cast<int>(c - 'A' + 10)
                                : -1;
}

// Takes RRGGBB or RRGGBBAA, with alpha 1 when it is left out. "ff5090" gives 1, 80/255 and
// 144/255. `out` is written only on success.
bool parseHex(std::u32string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8)
    return false;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    const int high = hexDigit(hex[i * 2]), low = hexDigit(hex[i * 2 + 1]);
    if (high < 0 || low < 0)
      return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Applies the tag that starts at text[i] ('<'); answers its length, 0 when it is none. A
// closing tag with nothing open to close is no tag: it shows as written.
std::size_t applyTag(std::u32string_view text, std::size_t i, std::vector<Color>& colors,
                     int& boldTags) {
  const std::size_t end = text.find(U'>', i);
  if (end == std::u32string_view::npos)
    return 0;
  // Tag names must match exactly, so "<B>" shows as written. Bold tags are counted and colours
  // stacked, which lets both nest; the stack's bottom entry is the style's own colour and is never
  // popped.
  const std::u32string_view tag = text.substr(i + 1, end - i - 1);
  Color c;
  if (equalsAscii(tag, "b"))
    ++boldTags;
  else if (equalsAscii(tag, "/b") && boldTags > 0)
    --boldTags;
  else if (equalsAscii(tag, "/color") && colors.size() > 1)
    colors.pop_back();
  else if (tag.size() > 7 && equalsAscii(tag.substr(0, 7), "color=#") && parseHex(tag.substr(7), c))
    colors.push_back(c);
  else
    return 0;
  return end - i + 1;
}

void styleText(const std::u32string& text, const TextStyle& style, Scratch& s) {
  s.chars.clear();
  s.colors.clear();
  s.colors.push_back(style.color);
  int boldTags = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (style.richText && text[i] == U'<') {
      if (const std::size_t skip = applyTag(text, i, s.colors, boldTags)) {
        // The loop's own ++i supplies the last step past the '>'.
        i += skip - 1;
        continue;
      }
    }
    // Untagged text already has the style's alpha in its colour, so only tagged colours are
    // multiplied by it below.
    const bool tagged = s.colors.size() > 1;
    Color c = s.colors.back();
    if (tagged)
      c.a *= style.color.a;  // a tag's colour still fades with the text
    s.chars.push_back({text[i], c, style.bold || boldTags > 0, tagged});
  }
}

// Every character gets an item, newlines included, because breakLines needs to see them. A
// character that neither source has stays not present: it takes no width and is not drawn.
void findGlyphs(const TextStyle& style, const GlyphSource& font, const GlyphSource* icons,
                Scratch& s) {
  s.items.clear();
  for (const Styled& ch : s.chars) {
    Item item{ch.cp, {}, false, &font, &ch, 0};
    if (ch.cp != U'\n') {
      // Private-use code points are icons: the icon font has the final word on them, even when
      // the text font maps something of its own there.
      const bool icon = ch.cp >= 0xE000 && ch.cp <= 0xF8FF;
      const GlyphSource* first = icon && icons ? icons : &font;
      // For an icon without an icon font both pointers are the text font, and the comparison below
      // avoids asking it twice.
      const GlyphSource* second = icon ? &font : icons;
      item.source = first;
      item.present = first->glyph(ch.cp, style.size, ch.bold, item.glyph);
      if (!item.present && second && second != first) {
        item.source = second;
        item.present = second->glyph(ch.cp, style.size, ch.bold, item.glyph);
      }
    }
    s.items.push_back(item);
  }
}

// Breaks lines at newlines and, past maxWidth, at the last space; a word longer than the line
// breaks where it overflows.
void breakLines(float maxWidth, float size, Scratch& s) {
  auto& items = s.items;
  s.lines.clear();
  std::size_t start = 0, lastSpace = std::string::npos;
  float pen = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Item& it = items[i];
    if (it.cp == U'\n') {
      s.lines.push_back({start, i, pen});
      start = i + 1;
      pen = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const Item* previous = i > start ? &items[i - 1] : nullptr;
    float kern = 0;
    // Kerning applies only between neighbours on the same line from the same source, as a pair
    // value belongs to one font.
    if (previous && previous->present && it.present && previous->source == it.source)
      kern = it.source->kerning(previous->cp, it.cp, size);
    const float advance = it.present ? it.glyph.advance : 0;
    // `i > start` guarantees each wrapped line at least one item, however small maxWidth is. A
    // space never triggers a break; it may hang over the edge.
    if (maxWidth > 0 && it.cp != U' ' && i > start && pen + kern + advance > maxWidth) {
      const bool atSpace = lastSpace != std::string::npos;
      s.lines.push_back({start, atSpace ? lastSpace : i, atSpace ? items[lastSpace].x : pen});
      start = atSpace ? lastSpace + 1 : i;
      // Items already measured past the break move to the new line's start. With advances of 10
      // and maxWidth 45, "ab cd" overflows at d: the first line is 20 wide, c moves from 30 to 0
      // and d lands at 10. If nothing is carried over, the pen returns to 0 and the kerning is
      // dropped.
      const float shift = start < i ? items[start].x : pen;
      for (std::size_t k = start; k < i; ++k)
        items[k].x -= shift;
      pen -= shift;
      lastSpace = std::string::npos;
      if (start == i)
        kern = 0;
    }
    it.x = pen + kern;
    pen = it.x + advance;
    if (it.cp == U' ')
      lastSpace = i;
  }
  // The last line is added even when empty, so empty text still counts as one line and a trailing
  // newline adds another.
  s.lines.push_back({start, items.size(), pen});
}

// y grows upwards, so lines step down from `top`. Without a box the block hangs from y = 0 and
// lines are aligned within the widest one.
void place(const TextStyle& style, const GlyphSource& font, const TextBox* box, const Scratch& s,
           TextLayout& out) {
  const float lineHeight = font.lineHeight(style.size) * style.lineSpacing;
  const float ascent = font.ascent(style.size);
  // Line count, width and height describe the whole text, including lines that truncation leaves
  // out below.
  out.lines = static_cast<int>(s.lines.size());
  out.width = 0;
  for (const Line& line : s.lines)
    out.width = std::max(out.width, line.width);
  out.height = lineHeight * static_cast<float>(s.lines.size());
  const float alignX = style.align == TextAlign::LEFT     ? 0.0f
                       : style.align == TextAlign::CENTER ? 0.5f
                                                          : 1.0f;
  const float left = box ? box->rect.x : 0;
  const float width = box ? box->rect.width : out.width;
  // verticalAlign 0 puts the text at the box's top, 1 at its bottom. A box from 0 to 100 with text
  // 40 high and 0.5 gives a top of 100 - 60 * 0.5 = 70.
  const float top =
      box ? box->rect.y + box->rect.height - (box->rect.height - out.height) * box->verticalAlign
          : 0;
  for (std::size_t l = 0; l < s.lines.size(); ++l) {
    const float lineTop = top - lineHeight * static_cast<float>(l);
    // The first line is always kept, and a line may reach 0.5 below the box before it is dropped.
    if (box && box->truncate && l > 0 && lineTop - lineHeight < box->rect.y - 0.5f)
      break;
    const Line& line = s.lines[l];
    const float x0 = left + (width - line.width) * alignX;
    const float baseline = lineTop - ascent;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& it = s.items[i];
      const Rect& q = it.glyph.quad;
      // Spaces and other glyphs without area have already done their part by moving the pen.
      if (!it.present || q.width <= 0 || q.height <= 0)
        continue;
      out.glyphs.push_back({{x0 + it.x + q.x, baseline + q.y, q.width, q.height},
                            it.glyph.uv,
                            it.style->color,
                            it.glyph.texture,
                            it.source,
                            it.style->tagged});
    }
  }
}

}  // namespace

// At least 1, so a tiny or zero size still asks the font for a valid pixel height. At 100 pixels
// per unit, size 0.124 becomes 12 pixels.
int FontGlyphs::pixels(float size) const {
  return std::max(1, static_cast<int>(std::lround(size * ppu_)));
}

float FontGlyphs::ascent(float size) const {
  return font_.ascent(pixels(size)) / ppu_;
}

float FontGlyphs::lineHeight(float size) const {
  return font_.lineHeight(pixels(size)) / ppu_;
}

bool FontGlyphs::glyph(char32_t cp, float size, bool bold, SourceGlyph& out) const {
  const Glyph& g = font_.glyph(cp, pixels(size), bold);
  // In this mode a glyph that is missing or comes from another font is refused, leaving `out`
  // untouched, so the caller can try its second source. Otherwise the font's answer is always
  // accepted.
  if (mode_ == Mode::OWN_GLYPHS && (!g.present || g.font != &font_))
    return false;
  out = {{g.x0 / ppu_, g.y0 / ppu_, (g.x1 - g.x0) / ppu_, (g.y1 - g.y0) / ppu_},
         g.uv,
         g.advance / ppu_,
         g.texture};
  return true;
}

float FontGlyphs::kerning(char32_t left, char32_t right, float size) const {
  return font_.kerning(left, right, pixels(size)) / ppu_;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  decodeInto(text, out);
  return out;
}

// The code point's range decides the byte count: 0x20AC lies below 0x10000 and becomes the three
// bytes E2 82 AC.
std::string encodeUtf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::vector<TextRun> parseRichText(std::string_view utf8, Color base, bool richText) {
  Scratch& s = scratch();
  TextStyle style;
  style.color = base;
  style.richText = richText;
  decodeInto(utf8, s.text);
  styleText(s.text, style, s);
  std::vector<TextRun> runs;
  for (const Styled& ch : s.chars) {
    // Runs split on a change of style, not at tags, so "a<b></b>b" stays a single run.
    if (runs.empty() || runs.back().color != ch.color || runs.back().bold != ch.bold)
      runs.push_back({{}, ch.color, ch.bold});
    runs.back().text.push_back(ch.cp);
  }
  return runs;
}

void layoutText(std::string_view text, const TextStyle& style, const GlyphSource& font,
                const GlyphSource* icons, TextLayout& out, const TextBox* box) {
  Scratch& s = scratch();
  // place() only appends, so old glyphs must go first; clearing keeps the vector's capacity for
  // the next call.
  out.glyphs.clear();
  decodeInto(text, s.text);
  styleText(s.text, style, s);
  findGlyphs(style, font, icons, s);
  breakLines(style.maxWidth, style.size, s);
  place(style, font, box, s, out);
}

TextLayout layoutText(std::string_view text, const TextStyle& style) {
  TextLayout layout;
  // A style without a font gives an empty layout, not an error.
  if (!style.font)
    return layout;
  const FontGlyphs glyphs(*style.font);
  layoutText(text, style, glyphs, nullptr, layout);
  return layout;
}

}  // namespace engine
