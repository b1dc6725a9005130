// CanvasRenderer: draws the canvases through engine/render, back to front, each graphic in
// hierarchy order, in screen pixels. It keeps each canvas's draw list and builds it again only
// when something shows differently: a moved element, a changed colour, alpha, mask or
// picture. Pictures (Graphic::geometry) stay in their own space, so moving a scroll view's
// content moves them without building any; graphics outside their masks are left out.
// Texts get the fonts they name, with the icon font for the code points those lack. UiSystem
// runs it as the renderer's overlay; without a renderer (headless) nothing draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/canvas_tree.h"

namespace engine {
class Font;
class Renderer;
}  // namespace engine

namespace engine::ui {

class Canvas;

class CanvasRenderer {
 public:
  /// The font of a Text that names none, and the icon font (Font Awesome 4.7).
  static constexpr const char* DEFAULT_FONT = "Fonts/DejaVuSans";
  static constexpr const char* ICON_FONT = "Fonts/FontAwesome";

  /// What the last drawList() did.
  struct Stats {
    int treeRebuilds = 0;  ///< the canvas's objects found again (the hierarchy changed)
    int geometries = 0;    ///< pictures built (texts laid out, images meshed)
    int listsBuilt = 0;    ///< 1 when the draw list was built again, 0 when kept
    int quads = 0;         ///< quads in the list
  };

  CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  /// The draw list of one canvas (screen pixels, origin bottom-left), built again only when
  /// something under it changed. It lives as long as the canvas, until the next call.
  const DrawList& drawList(Canvas& canvas);
  /// Draws every canvas with `renderer`.
  void draw(Renderer& renderer);
  const Stats& stats() const { return stats_; }

  /// A font by asset path, loaded once per renderer (a missing one is logged once); nullptr
  /// when missing. Lives as long as this renderer.
  Font* font(std::string_view path);
  /// Unique to this renderer in the run: pictures built with its fonts remember it.
  std::uint64_t serial() const { return serial_; }

 private:
  // What a pass over a tree must do for every node.
  struct Pass {
    bool checkHierarchy = false;
    bool workOutRects = false;
    bool compareRects = false;
    bool looksChanged = false;
  };
  bool update(CanvasTree& tree);
  bool updateNode(CanvasTree& tree, std::size_t index, const Pass& pass);
  void updateWorld(CanvasTree::Node& n, const CanvasTree::Node* parent);
  bool updateClip(CanvasTree::Node& n, const CanvasTree::Node* parent, bool rectChanged);
  bool updateGraphics(CanvasTree& tree, CanvasTree::Node& n, bool moved, const Pass& pass);
  void emit(CanvasTree& tree);

  std::uint64_t serial_;
  Stats stats_;
  std::vector<std::pair<std::string, std::shared_ptr<Font>>> fonts_;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine::ui
