#include "engine/ui/text.h"

#include <algorithm>

#include "engine/render/text_layout.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

std::optional<Color> parseHexColor(std::string_view hex) {
  if ((hex.size() != 6 && hex.size() != 8))
    return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    int value = 0;
    for (char c : hex.substr(i * 2, 2)) {
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0)
        return std::nullopt;
      value = value * 16 + digit;
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

struct RichState {
  std::vector<TextRun> runs;
  std::vector<Color> colors;
  int bold = 0;

  void append(std::u32string_view text) {
    const Color c = colors.back();
    const bool b = bold > 0;
    if (runs.empty() || runs.back().color != c || runs.back().bold != b)
      runs.push_back({{}, c, b});
    runs.back().text.append(text);
  }
  // A recognised tag changes the state; anything else is shown as written.
  bool apply(std::string_view tag) {
    if (tag == "b") {
      ++bold;
    } else if (tag == "/b" && bold > 0) {
      --bold;
    } else if (tag.substr(0, 7) == "color=#") {
      auto c = parseHexColor(tag.substr(7));
      if (!c)
        return false;
      colors.push_back(*c);
    } else if (tag == "/color" && colors.size() > 1) {
      colors.pop_back();
    } else {
      return false;
    }
    return true;
  }
};

}  // namespace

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
  const std::u32string text = decodeUtf8(utf8);
  RichState state;
  state.colors.push_back(base);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t close =
        richText && text[i] == U'<' ? text.find(U'>', i) : std::u32string::npos;
    if (close != std::u32string::npos) {
      std::string tag;
      for (std::size_t k = i + 1; k < close; ++k)
        tag += text[k] < 0x80 ? static_cast<char>(text[k]) : '?';
      if (state.apply(tag)) {
        i = close + 1;
        continue;
      }
    }
    state.append(std::u32string_view(&text[i], 1));
    ++i;
  }
  return state.runs;
}

namespace {

struct Item {
  char32_t cp;
  std::optional<UiGlyph> glyph;
  const UiFont* font;
  Color color;
};

// Breaks the items into lines no wider than `width` (when wrapping), at spaces when possible.
std::vector<std::pair<std::size_t, std::size_t>> breakLines(const std::vector<Item>& items,
                                                            float width, bool wrap) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t start = 0, lastSpace = std::string::npos;
  float pen = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].cp == U'\n') {
      lines.push_back({start, i});
      start = i + 1;
      pen = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const float advance = items[i].glyph ? items[i].glyph->advance : 0;
    if (wrap && pen + advance > width && i > start && items[i].cp != U' ') {
      const std::size_t end = lastSpace != std::string::npos ? lastSpace : i;
      lines.push_back({start, end});
      start = lastSpace != std::string::npos ? lastSpace + 1 : i;
      lastSpace = std::string::npos;
      pen = 0;
      for (std::size_t k = start; k < i; ++k)
        pen += items[k].glyph ? items[k].glyph->advance : 0;
    }
    if (items[i].cp == U' ')
      lastSpace = i;
    pen += advance;
  }
  lines.push_back({start, items.size()});
  return lines;
}

}  // namespace

std::vector<Text::PlacedGlyph> Text::layout(const UiFont& font, const UiFont* iconFont) const {
  std::vector<Item> items;
  for (const TextRun& run : parseRichText(text_, color(), richText_)) {
    for (char32_t cp : run.text) {
      // Private-use code points are icons: the icon font has the final word on them, even
      // when the text font maps something of its own there.
      const bool icon = cp >= 0xE000 && cp <= 0xF8FF;
      const UiFont* first = icon && iconFont ? iconFont : &font;
      const UiFont* second = icon ? &font : iconFont;
      const UiFont* from = first;
      std::optional<UiGlyph> g;
      if (cp != U'\n') {
        g = first->glyph(cp, fontSize_, run.bold);
        if (!g && second) {
          g = second->glyph(cp, fontSize_, run.bold);
          from = second;
        }
      }
      items.push_back({cp, g, from, run.color});
    }
  }
  const Rect r = rectTransform().rect();
  const auto lines = breakLines(items, r.width, horizontalOverflow_ == HorizontalOverflow::WRAP);
  const float lineHeight = font.lineHeight(fontSize_) * lineSpacing_;
  const int a = static_cast<int>(alignment_);
  const float alignX = static_cast<float>(a % 3) / 2, alignY = static_cast<float>(a / 3) / 2;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const float top = r.y + r.height - (r.height - blockHeight) * alignY;
  std::vector<PlacedGlyph> out;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float lineTop = top - lineHeight * static_cast<float>(l);
    if (verticalOverflow_ == VerticalOverflow::TRUNCATE && l > 0 &&
        lineTop - lineHeight < r.y - 0.5f)
      break;
    float width = 0;
    for (std::size_t i = lines[l].first; i < lines[l].second; ++i)
      width += items[i].glyph ? items[i].glyph->advance : 0;
    float pen = r.x + (r.width - width) * alignX;
    const float baseline = lineTop - font.ascent(fontSize_);
    for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
      const Item& it = items[i];
      if (!it.glyph)
        continue;
      const Rect q = it.glyph->quad;
      if (q.width > 0 && q.height > 0)
        out.push_back({{pen + q.x, baseline + q.y, q.width, q.height},
                       it.glyph->uv,
                       it.color,
                       it.font,
                       it.glyph->texture});
      pen += it.glyph->advance;
    }
  }
  return out;
}

}  // namespace engine::ui
