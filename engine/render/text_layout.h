// Lays out UTF-8 text into glyph quads: rich text (<color=#rrggbb[aa]>…</color>, <b>…</b>),
// kerning, line breaks and word wrap. World text and the UI share it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font.h"

namespace engine {

enum class TextAlign { LEFT, CENTER, RIGHT };

struct TextStyle {
  std::shared_ptr<Font> font;
  int pixelSize = 32;  ///< the em height in pixels
  Color color;
  bool bold = false;
  bool richText = true;
  float maxWidth = 0;     ///< pixels; 0 never wraps
  float lineSpacing = 1;  ///< multiple of the font's line height
  TextAlign align = TextAlign::LEFT;
};

struct GlyphQuad {
  /// Pixels from the block's top-left corner, y up (so glyphs sit at negative y).
  Rect rect;
  UvRect uv;
  Color color;
  const Texture* texture = nullptr;
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  float width = 0;   ///< the widest line, pixels
  float height = 0;  ///< lines × line height, pixels
  int lines = 0;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
TextLayout layoutText(std::string_view text, const TextStyle& style);

}  // namespace engine
