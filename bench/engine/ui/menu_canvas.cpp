/*
 * Builds a long scrolling song list in a headless app and runs the UI's work for single frames of
 * it. The constructor points the asset root at a temporary directory with two fonts, builds the
 * objects and draws a few frames; the destructor undoes the asset root and the directory. Each
 * public frame method makes its change, if it has one, and then goes through frame(), whose
 * counter also decides which way the next change goes.
 */
#include "bench/engine/ui/menu_canvas.h"

#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/render/render.h"
#include "engine/storage/assets.h"

namespace engine::bench {

namespace {

// Both anchors lie on one point, so the element does not stretch with its parent and the size
// given is its full size.
ui::RectTransform& element(const char* name, SceneObject& parent, Vec2 anchor, Vec2 position,
                           Vec2 size) {
  SceneObject& o = SceneObject::create(name, &parent);
  ui::RectTransform& rt = ui::RectTransform::of(o);
  rt.setAnchors(anchor, anchor);
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(position);
  return rt;
}

// Text anchored to the middle of the parent's left edge. It is no raycast target, so a caption
// does not take the pointer from the button it lies on.
ui::Text& label(const char* name, SceneObject& parent, Vec2 position, Vec2 size, float fontSize,
                const std::string& text) {
  ui::Text& t = element(name, parent, {0, 0.5f}, position, size).object().addComponent<ui::Text>();
  t.setFontSize(fontSize);
  t.setAlignment(ui::Text::Alignment::MIDDLE_LEFT);
  t.setRaycastTarget(false);
  t.setText(text);
  return t;
}

std::shared_ptr<const Sprite> sprite(const std::shared_ptr<Texture>& page, Rect rect) {
  auto s = std::make_shared<Sprite>();
  s->texture = page;
  s->rect = rect;
  return s;
}

}  // namespace

MenuCanvas::MenuCanvas() : app_(makeHeadlessApp()) {
  setHeadlessScreenSize({1080, 1920});
  // The process id in the name keeps benchmarks running at the same time out of each other's
  // files.
  assets_ =
      std::filesystem::temp_directory_path() / ("flickbeat_ui_bench_" + std::to_string(getpid()));
  // Errors go into this code instead of being thrown, so missing fonts end in ready() returning
  // false and not in an exception.
  std::error_code error;
  std::filesystem::create_directories(assets_ / "Fonts", error);
  const auto copy = [&](const char* from, const char* to) {
    return std::filesystem::copy_file(from, assets_ / "Fonts" / to,
                                      std::filesystem::copy_options::overwrite_existing, error);
  };
  // The second copy is tried after the first succeeds. The canvas is built either way, so callers
  // have to ask ready() before timing.
  ready_ =
      copy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf") &&
      copy("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf", "FontAwesome.ttf");
  // Has to be read before the root is replaced, because the destructor puts it back.
  previousAssets_ = assets().root();
  setAssetRoot(assets_);
  build();
  for (int i = 0; i < 4; ++i)
    unchangedFrame();
}

MenuCanvas::~MenuCanvas() {
  // The old root comes back before the directory is deleted, so the asset root does not point at a
  // removed directory.
  setAssetRoot(previousAssets_);
  std::error_code error;
  std::filesystem::remove_all(assets_, error);
}

void MenuCanvas::build() {
  auto page = Texture::blank(512, 512);
  const auto cover = sprite(page, {0, 0, 256, 256});
  const auto heart = sprite(page, {256, 0, 64, 64});
  // Keeps a shared reference to both pictures for as long as the canvas lives.
  sprites_ = {cover, heart};
  SceneObject& root = SceneObject::create("Canvas");
  canvas_ = &root.addComponent<ui::Canvas>();
  SceneObject& view = element("Songs", root, {0.5f, 0.5f}, {0, 0}, {2000, 3400}).object();
  view.addComponent<ui::Image>().setColor({0.08f, 0.08f, 0.15f, 1});
  view.addComponent<ui::RectMask>();
  scroll_ = &view.addComponent<ui::ScrollRect>();
  SceneObject& content = SceneObject::create("Content", &view);
  ui::RectTransform& contentRect = ui::RectTransform::of(content);
  // Anchored along the view's whole top edge with the pivot at the top, so the content is as wide
  // as the view and hangs down from there.
  contentRect.setAnchors({0, 1}, {1, 1});
  contentRect.setPivot({0.5f, 1});
  contentRect.setSizeDelta({0, 0});
  contentRect.setAnchoredPosition({0, 0});
  // The layout group stacks the rows, which are all created at position zero. With their gaps they
  // come to 200 * 300 + 199 * 20 = 63,980 units against a view 3,400 high, so most rows lie
  // outside the mask.
  auto& list = content.addComponent<ui::VerticalLayoutGroup>();
  list.controlChildWidth = true;
  list.spacing = 20;
  scroll_->setContent(&contentRect);
  for (int i = 0; i < ROWS; ++i) {
    SceneObject& row = element("Row", content, {0, 1}, {0, 0}, {2000, 300}).object();
    ui::Image& coverImage =
        element("Cover", row, {0, 0.5f}, {150, 0}, {260, 260}).object().addComponent<ui::Image>();
    coverImage.setSprite(cover);
    ui::Text& title =
        label("Title", row, {900, 50}, {1100, 130}, 110, "Song " + std::to_string(i + 1));
    label("Artist", row, {900, -70}, {1100, 90}, 70, "Flickbeat Band  2:31");
    SceneObject& hearts = element("Hearts", row, {0, 0.5f}, {1550, 50}, {300, 90}).object();
    for (int h = 0; h < 3; ++h) {
      // The hearts are centred at 45, 145 and 245, so with a width of 90 the last ends at 290,
      // inside the 300 of the parent. The first two are coloured and the third is grey.
      auto& img =
          element("Heart", hearts, {0, 0.5f}, {45.0f + 100.0f * static_cast<float>(h), 0}, {90, 90})
              .object()
              .addComponent<ui::Image>();
      img.setSprite(heart);
      img.setColor(h < 2 ? Color{1, 0.3f, 0.4f, 1} : Color{0.3f, 0.3f, 0.3f, 1});
    }
    SceneObject& button = element("Price", row, {0, 0.5f}, {1750, -70}, {360, 120}).object();
    button.addComponent<ui::Image>().setColor({0.2f, 0.4f, 1, 1});
    button.addComponent<ui::Button>();
    // The colour tag closes right after the icon, so the price keeps the label's own colour.
    label("Caption", button, {40, 0}, {300, 120}, 80,
          "<color=#ffd54f>" + ui::encodeUtf8(0xF005) + "</color> 120");
    // labelFrame() changes the third row's title. That row starts 2 * 320 = 640 units down, well
    // inside the view.
    if (i == 2)
      label_ = &title;
  }
}

// The first layout gives the pointer events up-to-date rectangles; the second takes in what the
// events changed before the list is drawn. Counting up at the end makes the next scrolling or
// label frame take the other direction or text.
void MenuCanvas::frame() {
  ui::UiSystem& ui = ui::UiSystem::current();
  ui.layout();
  ui.events().process(app_.app->input());
  ui.layout();
  renderer_.drawList(*canvas_);
  ++frames_;
}

void MenuCanvas::unchangedFrame() {
  frame();
}

void MenuCanvas::scrollingFrame() {
  ui::PointerEvent wheel;
  // The sign alternates with the frame count, so the list stays near its place however many frames
  // are timed.
  wheel.scrollDelta = frames_ % 2 == 0 ? -1.0f : 1.0f;  // down a step, then back
  scroll_->onScroll(wheel);
  frame();
}

void MenuCanvas::labelFrame() {
  // Two different texts take turns, so consecutive label frames do not set the same string again.
  label_->setText(frames_ % 2 == 0 ? "Back Beat" : "Side Step");
  frame();
}

}  // namespace engine::bench
