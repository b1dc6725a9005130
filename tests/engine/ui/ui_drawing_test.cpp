// The UI drawn on a real GL ES context (SDL's offscreen driver): a sample panel with text, icon
// glyphs, a filled bar, a circular countdown and a button, a radial fill of an atlas sprite,
// and changes drawn on a canvas that keeps its pictures, checked by probing pixels. Set
// FLICKBEAT_UI_SCREENSHOT to a file name to keep the frame as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/app.h"
#include "engine/platform/headless/headless.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/render.h"
#include "engine/storage/assets.h"
#include "engine/ui/ui.h"

namespace engine::ui {
namespace {

constexpr int WIDTH = 540, HEIGHT = 960;  // a quarter of the canvas reference: 0.25 px a unit
const Color BACKDROP{0.1f, 0.1f, 0.2f, 1}, BAR{0.2f, 0.8f, 0.3f, 1}, RING{0.3f, 0.9f, 0.5f, 1},
    RING_BACK{0, 0.1f, 0.075f, 1}, BUTTON{0.2f, 0.4f, 1, 1};
const Color ROWS[] = {
    {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.6f, 0.3f, 0.8f, 1}};

// A small menu: a 1600 x 1200 masked list (pixels 70..470 x 330..630) of four 500-unit rows,
// the first with a label, the second with a cover image.
struct MenuState {
  std::string label = "FIRST";
  float scrolled = 0;  // canvas units the list moved up
  Color cover{1, 1, 1, 1};
};
struct Menu {
  SceneObject* root = nullptr;
  Text* label = nullptr;
  RectTransform* content = nullptr;
  Image* cover = nullptr;
};

// Pixels that differ by more than a rounding step.
int differingPixels(const engine::Image& a, const engine::Image& b) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (std::abs(a.rgba[i + k] - b.rgba[i + k]) > 1) {
        ++count;
        break;
      }
    }
  }
  return count;
}

class UiDrawingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_ = SdlWindow::open({"ui test", WIDTH, HEIGHT, false, false, false});
    // The fonts the UI asks for by asset path, copied from Debian's packages. One folder per
    // process: ctest runs each test in its own, in parallel, and each removes its folder.
    root_ = std::filesystem::temp_directory_path() /
            ("flickbeat_ui_drawing_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "Fonts");
    const auto copy = [](const char* from, const char* to) {
      std::filesystem::copy_file(from, root_ / "Fonts" / to,
                                 std::filesystem::copy_options::overwrite_existing);
    };
    copy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf");
    copy("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf", "FontAwesome.ttf");
  }
  static void TearDownTestSuite() {
    window_.reset();
    std::filesystem::remove_all(root_);
  }
  void SetUp() override {
    ASSERT_TRUE(window_) << "no GL ES 3.0 context on SDL's offscreen driver";
    previousRoot_ = assets().root();
    setAssetRoot(root_);
    Font::clearCache();
    window_->renderer().attach(*h.app);
  }
  void TearDown() override { setAssetRoot(previousRoot_); }

  /// Pixel at a canvas point (canvas centre = screen centre).
  Color at(Vec2 canvasPoint) const {
    const int x = static_cast<int>(WIDTH / 2 + canvasPoint.x / 4);
    const int y = static_cast<int>(HEIGHT / 2 + canvasPoint.y / 4);
    return frame_.pixel(x, HEIGHT - 1 - y);
  }
  static ::testing::AssertionResult near(Color a, Color e) {
    const float t = 0.03f;
    if (std::abs(a.r - e.r) <= t && std::abs(a.g - e.g) <= t && std::abs(a.b - e.b) <= t)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << a.r << ", " << a.g << ", " << a.b << ") expected (" << e.r << ", " << e.g
           << ", " << e.b << ")";
  }
  SceneObject& element(const char* name, Vec2 position, Vec2 size, SceneObject& parent) {
    SceneObject& o = SceneObject::create(name, &parent);
    RectTransform& rt = RectTransform::of(o);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return o;
  }
  void render() {
    window_->renderer().captureNextFrame();
    h.app->step();
    frame_ = *window_->renderer().takeCapture();
    if (const char* file = std::getenv("FLICKBEAT_UI_SCREENSHOT"))
      writePng(frame_, file);
  }

  Menu buildMenu(const MenuState& state) {
    Menu m;
    m.root = &SceneObject::create("Canvas");
    m.root->addComponent<Canvas>();
    element("Backdrop", {0, 0}, {2160, 3840}, *m.root).addComponent<Image>().setColor(BACKDROP);
    SceneObject& view = element("View", {0, 0}, {1600, 1200}, *m.root);
    view.addComponent<RectMask>();
    SceneObject& content = SceneObject::create("Content", &view);
    m.content = &RectTransform::of(content);
    m.content->setAnchors({0, 1}, {1, 1});
    m.content->setPivot({0.5f, 1});
    m.content->setSizeDelta({0, 0});
    m.content->setAnchoredPosition({0, state.scrolled});
    content.addComponent<VerticalLayoutGroup>().controlChildWidth = true;
    for (const Color& color : ROWS)
      element("Row", {0, 0}, {1600, 500}, content).addComponent<Image>().setColor(color);
    m.label = &element("Label", {0, 0}, {1400, 300}, *content.child(0)).addComponent<Text>();
    m.label->setFontSize(200);
    m.label->setAlignment(Text::Alignment::MIDDLE_CENTER);
    m.label->setText(state.label);
    m.cover = &element("Cover", {0, 0}, {300, 300}, *content.child(1)).addComponent<Image>();
    m.cover->setColor(state.cover);
    return m;
  }

  static std::unique_ptr<SdlWindow> window_;
  static std::filesystem::path root_;
  std::filesystem::path previousRoot_;
  HeadlessApp h = makeHeadlessApp();
  engine::Image frame_;
};

std::unique_ptr<SdlWindow> UiDrawingTest::window_;
std::filesystem::path UiDrawingTest::root_;

TEST_F(UiDrawingTest, ASamplePanel) {
  SceneObject& root = SceneObject::create("Canvas");
  root.addComponent<Canvas>();
  SceneObject& panel = element("Panel", {0, 0}, {2000, 3600}, root);
  panel.addComponent<Image>().setColor(BACKDROP);

  Text& title = element("Title", {0, 1450}, {1800, 480}, panel).addComponent<Text>();
  title.setFontSize(130);
  title.setAlignment(Text::Alignment::MIDDLE_CENTER);
  title.setText("WHEN THE <color=#65c0ff>LIGHT</color> REACHES <b>THE CENTER</b>");
  Text& icons = element("Icons", {0, 1150}, {1800, 300}, panel).addComponent<Text>();
  icons.setFontSize(220);
  icons.setAlignment(Text::Alignment::MIDDLE_CENTER);
  icons.setText(encodeUtf8(0xF04B) + " " + encodeUtf8(0xF023) + " " + encodeUtf8(0xF001) + " " +
                encodeUtf8(0xF04C) + " " + encodeUtf8(0xF061));

  // An accuracy bar filled to 87 % over its dark track.
  element("Track", {0, 700}, {1600, 160}, panel)
      .addComponent<Image>()
      .setColor({0.05f, 0.05f, 0.05f, 1});
  Image& bar = element("Bar", {0, 700}, {1600, 160}, panel).addComponent<Image>();
  bar.setColor(BAR);
  bar.setType(Image::Type::FILLED);
  bar.setFillMethod(Image::FillMethod::HORIZONTAL);
  bar.setFillOrigin(Image::FillOrigin::LEFT);
  bar.setFillAmount(0.87f);

  CircularProgressBar& countdown =
      element("Countdown", {0, -300}, {1200, 1200}, panel).addComponent<CircularProgressBar>();
  countdown.setCountdownMode(RING, RING_BACK);
  countdown.ring().setRingThickness(0.25f);
  countdown.background().setRingThickness(0.25f);
  countdown.label().setFontSize(400);
  countdown.setValue(60);
  countdown.setText("3");

  SceneObject& buttonObject = element("Button", {0, -1400}, {1400, 300}, panel);
  buttonObject.addComponent<Image>().setColor(BUTTON);
  buttonObject.addComponent<Button>();
  Text& caption = element("Caption", {0, 0}, {1400, 300}, buttonObject).addComponent<Text>();
  caption.setFontSize(160);
  caption.setAlignment(Text::Alignment::MIDDLE_CENTER);
  caption.setText(encodeUtf8(0xF04B) + " LET'S GO!");

  render();
  EXPECT_TRUE(near(at({-900, -1700}), BACKDROP));
  EXPECT_TRUE(near(at({-700, 700}), BAR));                      // inside the filled 87 %
  EXPECT_TRUE(near(at({750, 700}), {0.05f, 0.05f, 0.05f, 1}));  // the empty rest of the track
  // The ring: 60 % clockwise from the top covers the right side; the left shows its backing.
  EXPECT_TRUE(near(at({525, -300}), RING));
  EXPECT_TRUE(near(at({-525, -300}), RING_BACK));
  EXPECT_TRUE(near(at({-650, -1400}), BUTTON));
  // Glyphs: somewhere on the title line and on the icon line the pixels are light.
  auto lightPixels = [&](float y) {
    int light = 0;
    for (float x = -900; x < 900; x += 4)
      light += at({x, y}).r > 0.6f && at({x, y}).g > 0.6f;
    return light;
  };
  EXPECT_GT(lightPixels(1530), 10);
  EXPECT_GT(lightPixels(1150), 10);
}

// A radial fill is drawn as loose triangles; each must show the part of the sprite under it. The
// sprite is the middle of an atlas page whose border is another colour, so a triangle that maps
// the whole page, or the whole sprite onto itself, shows the wrong colour at some probe.
TEST_F(UiDrawingTest, RadialFillMapsEachTriangleOntoItsPartOfTheSprite) {
  const Color border{1, 1, 0, 1}, topLeft{1, 0, 0, 1}, topRight{0, 1, 0, 1}, bottomLeft{0, 0, 1, 1},
      bottomRight{1, 1, 1, 1};
  engine::Image page = engine::Image::filled(16, 16, border);
  for (int y = 4; y < 12; ++y) {
    for (int x = 4; x < 12; ++x)
      page.setPixel(x, y,
                    y < 8 ? (x < 8 ? topLeft : topRight) : (x < 8 ? bottomLeft : bottomRight));
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = Texture::fromImage(page, TextureFilter::NEAREST);
  sprite->rect = {4, 4, 8, 8};

  SceneObject& root = SceneObject::create("Canvas");
  root.addComponent<Canvas>();
  element("Backdrop", {0, 0}, {2000, 2000}, root).addComponent<Image>().setColor(BACKDROP);
  Image& dial = element("Dial", {0, 0}, {1600, 1600}, root).addComponent<Image>();
  dial.setSprite(sprite);
  dial.setShape(Image::Shape::ELLIPSE);
  dial.setType(Image::Type::FILLED);
  dial.setFillMethod(Image::FillMethod::RADIAL_360);
  dial.setFillOrigin(Image::FillOrigin::TOP);
  dial.setFillAmount(0.75f);

  render();
  // Three quarters clockwise from the top: every quadrant but the top-left one.
  EXPECT_TRUE(near(at({400, 400}), topRight));
  EXPECT_TRUE(near(at({400, -400}), bottomRight));
  EXPECT_TRUE(near(at({-400, -400}), bottomLeft));
  EXPECT_TRUE(near(at({-400, 400}), BACKDROP));
  // Near the rim, well inside each quadrant.
  EXPECT_TRUE(near(at({700, 150}), topRight));
  EXPECT_TRUE(near(at({-150, -700}), bottomLeft));
}

// A canvas keeps its pictures and draw list between frames; whatever changed, it must show what
// a canvas built afresh in the changed state shows.
TEST_F(UiDrawingTest, AChangeShowsWhatAFreshCanvasShows) {
  const Color blue{0.1f, 0.3f, 0.9f, 1};
  struct Case {
    const char* name;
    std::function<void(Menu&)> change;
    MenuState changed;
    std::function<void(const engine::Image& before)> probe;
  };
  const Case cases[] = {
      {"a label changed",
       [](Menu& m) { m.label->setText("SECOND"); },
       {"SECOND", 0, {1, 1, 1, 1}},
       [&](const engine::Image& before) {
         // Over the first row's label, somewhere light pixels moved.
         int moved = 0;
         for (float x = -700; x < 700; x += 4)
           moved += std::abs(at({x, 350}).g - before
                                                  .pixel(static_cast<int>(WIDTH / 2 + x / 4),
                                                         HEIGHT - 1 - (HEIGHT / 2 + 350 / 4))
                                                  .g) > 0.3f;
         EXPECT_GT(moved, 5);
       }},
      {"a row scrolled out of the mask",
       [](Menu& m) {
         m.content->setAnchoredPosition({0, 500});
       },
       {"FIRST", 500, {1, 1, 1, 1}},
       [&](const engine::Image&) {
         EXPECT_TRUE(near(at({-700, 550}), ROWS[1]));   // the second row now at the top
         EXPECT_TRUE(near(at({-700, 700}), BACKDROP));  // nothing above the mask
       }},
      {"an image re-tinted",
       [&](Menu& m) { m.cover->setColor(blue); },
       {"FIRST", 0, blue},
       [&](const engine::Image&) {
         EXPECT_TRUE(near(at({0, -100}), blue));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu menu = buildMenu({});
    render();
    render();
    const engine::Image before = frame_;
    c.change(menu);
    render();
    const engine::Image changed = frame_;
    c.probe(before);
    menu.root->destroy();
    h.app->step();
    Menu fresh = buildMenu(c.changed);
    render();
    EXPECT_EQ(differingPixels(changed, frame_), 0);
    fresh.root->destroy();
    h.app->step();
  }
}

}  // namespace
}  // namespace engine::ui
