// TextMesh: world-space text. One font pixel is characterSize / 10 world units, so a font size
// of 150 at character size 0.1 makes an em of 1.5 units (150 screen pixels).
#pragma once

#include <memory>
#include <string>

#include "engine/render/drawable.h"
#include "engine/render/text_anchor.h"
#include "engine/render/text_layout.h"

namespace engine {

class TextMesh : public Drawable {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::shared_ptr<Font>& font() const { return font_; }
  void setFont(std::shared_ptr<Font> font);
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);
  float characterSize() const { return characterSize_; }
  void setCharacterSize(float size) { characterSize_ = size; }
  Color color() const { return color_; }
  void setColor(Color c);
  TextAnchor anchor() const { return anchor_; }
  void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
  TextAlign alignment() const { return align_; }
  void setAlignment(TextAlign align);
  void setRichText(bool rich);

  /// The laid-out text in font pixels (laid out again when something changed).
  const TextLayout& layout();
  void collect(DrawList& list, const Camera& camera) override;

 private:
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 13;
  float characterSize_ = 1;
  Color color_;
  TextAnchor anchor_ = TextAnchor::UPPER_LEFT;
  TextAlign align_ = TextAlign::LEFT;
  bool rich_ = true;
  bool dirty_ = true;
  TextLayout layout_;
};

}  // namespace engine
