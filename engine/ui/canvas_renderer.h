// CanvasRenderer: draws the canvases through engine/render, back to front, each graphic in
// hierarchy order, in screen pixels. Images become quads (or triangles for round shapes and
// radial fills), texts become glyph quads from their font with the icon font for the code
// points it lacks; RectMasks clip what lies under them. UiSystem runs it as the renderer's
// overlay; without a renderer (headless) nothing draws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/text.h"

namespace engine {
class Font;
class Renderer;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class Image;

class CanvasRenderer {
 public:
  /// The font of a Text that names none, and the icon font (Font Awesome 4.7).
  static constexpr const char* DEFAULT_FONT = "Fonts/DejaVuSans";
  static constexpr const char* ICON_FONT = "Fonts/FontAwesome";

  /// Builds the draw list of one canvas (screen pixels, origin bottom-left).
  void build(const Canvas& canvas, DrawList& list);
  /// Draws every canvas with `renderer`.
  void draw(Renderer& renderer);

 private:
  struct Clip {
    bool active = false;
    Rect pixels;
  };
  void addImage(const Image& image, const Clip& clip, DrawList& list);
  void addText(const Text& text, float pixelsPerUnit, const Clip& clip, DrawList& list);
  std::shared_ptr<Font> font(const std::string& path);

  DrawList list_;
  std::vector<std::pair<std::string, std::shared_ptr<Font>>> fonts_;
};

}  // namespace engine::ui
