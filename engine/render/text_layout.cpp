#include "engine/render/text_layout.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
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
    char32_t cp = length == 1 ? c : c & (0x7f >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      ok = ok && (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    out.push_back(ok ? cp : 0xfffd);
    i += ok ? length : 1;
  }
  return out;
}

namespace {

struct Styled {
  char32_t cp;
  Color color;
  bool bold;
};

bool parseHex(std::u32string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8)
    return false;
  std::string ascii;
  for (char32_t c : hex) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
      return false;
    ascii.push_back(static_cast<char>(c));
  }
  const unsigned long v = std::strtoul(ascii.c_str(), nullptr, 16);
  const bool alpha = hex.size() == 8;
  const unsigned long rgb = alpha ? v >> 8 : v;
  out = {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f,
         alpha ? (v & 255) / 255.0f : 1.0f};
  return true;
}

/// Applies a tag at `text[i]` (which is '<'); answers its length, 0 when it is not a tag.
std::size_t applyTag(std::u32string_view text, std::size_t i, std::vector<Color>& colors,
                     int& bold) {
  const std::size_t end = text.find(U'>', i);
  if (end == std::u32string_view::npos)
    return 0;
  const std::u32string_view tag = text.substr(i + 1, end - i - 1);
  Color c;
  if (tag == U"b")
    ++bold;
  else if (tag == U"/b")
    bold = std::max(0, bold - 1);
  else if (tag == U"/color" && colors.size() > 1)
    colors.pop_back();
  else if (tag.substr(0, 7) == U"color=#" && parseHex(tag.substr(7), c))
    colors.push_back(c);
  else
    return 0;
  return end - i + 1;
}

std::vector<Styled> styleText(const std::u32string& text, const TextStyle& style) {
  std::vector<Styled> out;
  std::vector<Color> colors{style.color};
  int bold = style.bold ? 1 : 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (style.richText && text[i] == U'<') {
      if (const std::size_t skip = applyTag(text, i, colors, bold)) {
        i += skip - 1;
        continue;
      }
    }
    Color c = colors.back();
    if (colors.size() > 1)
      c.a *= style.color.a;  // a tag's colour still fades with the text
    out.push_back({text[i], c, bold > 0});
  }
  return out;
}

struct Placed {
  std::size_t index;  // into the styled text
  float x;
};

}  // namespace

TextLayout layoutText(std::string_view text, const TextStyle& style) {
  TextLayout layout;
  if (!style.font)
    return layout;
  Font& font = *style.font;
  const std::vector<Styled> chars = styleText(decodeUtf8(text), style);
  std::vector<std::vector<Placed>> lines(1);
  std::vector<float> widths(1, 0.0f);
  float pen = 0;
  char32_t previous = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Styled& ch = chars[i];
    if (ch.cp == U'\n') {
      lines.emplace_back();
      widths.push_back(0);
      pen = 0;
      previous = 0;
      continue;
    }
    const Glyph& g = font.glyph(ch.cp, style.pixelSize, ch.bold);
    if (previous)
      pen += font.kerning(previous, ch.cp, style.pixelSize);
    if (style.maxWidth > 0 && ch.cp != U' ' && pen + g.advance > style.maxWidth) {
      // Wrap at the last space of the line; a single long word stays on its line.
      auto& line = lines.back();
      auto space = std::find_if(line.rbegin(), line.rend(),
                                [&](const Placed& p) { return chars[p.index].cp == U' '; });
      if (space != line.rend()) {
        const auto cut = space.base();
        std::vector<Placed> moved(cut, line.end());
        const float shift = moved.empty() ? pen : moved.front().x;
        widths.back() = (cut - 1)->x;
        line.erase(cut - 1, line.end());
        for (Placed& p : moved)
          p.x -= shift;
        pen -= shift;
        lines.push_back(std::move(moved));
        widths.push_back(0);
      }
    }
    lines.back().push_back({i, pen});
    pen += g.advance;
    widths.back() = pen;
    previous = ch.cp;
  }
  const float lineHeight = font.lineHeight(style.pixelSize) * style.lineSpacing;
  const float ascent = font.ascent(style.pixelSize);
  layout.lines = static_cast<int>(lines.size());
  layout.width = *std::max_element(widths.begin(), widths.end());
  layout.height = lineHeight * static_cast<float>(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float offset = style.align == TextAlign::LEFT     ? 0
                         : style.align == TextAlign::CENTER ? (layout.width - widths[l]) / 2
                                                            : layout.width - widths[l];
    const float baseline = -ascent - lineHeight * static_cast<float>(l);
    for (const Placed& p : lines[l]) {
      const Styled& ch = chars[p.index];
      const Glyph& g = font.glyph(ch.cp, style.pixelSize, ch.bold);
      if (!g.texture)
        continue;
      const float x = offset + p.x;
      layout.glyphs.push_back(
          {{x + g.x0, baseline + g.y0, g.x1 - g.x0, g.y1 - g.y0}, g.uv, ch.color, g.texture});
    }
  }
  return layout;
}

}  // namespace engine
