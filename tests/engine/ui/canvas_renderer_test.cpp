// The canvas renderer keeps what it built: a change rebuilds only the pictures it touches and a
// frame without changes rebuilds nothing; rows outside a mask are left out; setters that set
// what is already there change nothing. Headless: the draw list is built, not drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/storage/assets.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// A 1000 x 1000 masked view at the canvas centre (pixels 290..790 x 710..1210) whose content
// stacks `rows` rows of 300 units, each a coloured image with a fixed-size label in it.
class CanvasRendererTest : public UiTest {
 protected:
  CanvasRendererTest() {
    // One folder per test: ctest runs them side by side, and under wasm every process is pid 42.
    root_ = std::filesystem::temp_directory_path() /
            ("flickbeat_canvas_renderer_test_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root_ / "Fonts");
    const auto copy = [&](const char* from, const char* to) {
      std::filesystem::copy_file(from, root_ / "Fonts" / to,
                                 std::filesystem::copy_options::overwrite_existing);
    };
    copy("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf");
    copy("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf", "FontAwesome.ttf");
    previousRoot_ = assets().root();
    setAssetRoot(root_);
    Font::clearCache();
  }
  ~CanvasRendererTest() override {
    setAssetRoot(previousRoot_);
    std::filesystem::remove_all(root_);
  }

  void build(int rowCount, bool labels = true) {
    view = &image("View", {0, 0}, {1000, 1000}).object();
    view->addComponent<RectMask>();
    SceneObject& content = SceneObject::create("Content", view);
    contentRect = &RectTransform::of(content);
    contentRect->setAnchors({0, 1}, {1, 1});
    contentRect->setPivot({0.5f, 1});
    contentRect->setSizeDelta({0, 0});
    contentRect->setAnchoredPosition({0, 0});
    content.addComponent<VerticalLayoutGroup>().controlChildWidth = true;
    for (int i = 0; i < rowCount; ++i) {
      Image& row = image("Row" + std::to_string(i), {0, 0}, {1000, 300}, &content);
      row.setColor({0.2f, 0.4f, 0.1f * static_cast<float>(i), 1});
      rows.push_back(&row);
      if (labels) {
        Text& label = element("Label", {0, 0}, {800, 200}, &row.object()).addComponent<Text>();
        label.setText("Row " + std::to_string(i));
        this->labels.push_back(&label);
      }
    }
    frame();
  }
  const CanvasRenderer::Stats& frame() {
    layout();
    list = &renderer.drawList(*canvas);
    return renderer.stats();
  }
  /// The screen box of every quad in the list.
  std::vector<Rect> quadBoxes() const {
    std::vector<Rect> boxes;
    const auto& v = list->vertices();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
      boxes.push_back({v[i].x, v[i].y, v[i + 2].x - v[i].x, v[i + 2].y - v[i].y});
    return boxes;
  }

  CanvasRenderer renderer;
  const DrawList* list = nullptr;
  SceneObject* view = nullptr;
  RectTransform* contentRect = nullptr;
  std::vector<Image*> rows;
  std::vector<Text*> labels;

 private:
  std::filesystem::path root_, previousRoot_;
};

TEST_F(CanvasRendererTest, EachChangeRebuildsOnlyWhatItMustAndThenNothing) {
  build(10);
  struct Case {
    const char* name;
    std::function<void()> change;
    int pictures;  // images meshed and labels laid out again
    int lists;     // 1: the draw list was built again
  };
  const Case cases[] = {
      {"nothing", [] {}, 0, 0},
      {"the content scrolled",
       [&] {
         contentRect->setAnchoredPosition({0, 150});
       },
       0, 1},
      {"a label's text", [&] { labels[1]->setText("Changed"); }, 1, 1},
      {"the same text again", [&] { labels[1]->setText("Changed"); }, 0, 0},
      {"an image's colour",
       [&] {
         rows[2]->setColor({1, 0, 0, 1});
       },
       0, 1},
      {"the same colour again",
       [&] {
         rows[2]->setColor({1, 0, 0, 1});
       },
       0, 0},
      {"a label's colour",
       [&] {
         labels[2]->setColor({0, 1, 0, 1});
       },
       0, 1},
      // The row's own image is resized; its label keeps its size, and the rows below only move.
      {"a row's height",
       [&] {
         RectTransform::of(rows[1]->object()).setSize({1000, 400});
       },
       1, 1},
      {"a group's alpha", [&] { view->addComponent<CanvasGroup>().setAlpha(0.5f); }, 0, 1},
      {"a row hidden", [&] { rows[3]->object().setActive(false); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const CanvasRenderer::Stats changed = frame();
    EXPECT_EQ(changed.geometries, c.pictures);
    EXPECT_EQ(changed.listsBuilt, c.lists);
    const CanvasRenderer::Stats after = frame();
    EXPECT_EQ(after.treeRebuilds, 0);
    EXPECT_EQ(after.geometries, 0);
    EXPECT_EQ(after.listsBuilt, 0);
  }
  // A new row is found once, and only its own pictures are built.
  Image& added = image("Added", {0, 0}, {1000, 300}, &contentRect->object());
  added.object().setSiblingIndex(0);
  const CanvasRenderer::Stats grown = frame();
  EXPECT_EQ(grown.treeRebuilds, 1);
  EXPECT_EQ(grown.geometries, 1);
  EXPECT_EQ(frame().treeRebuilds, 0);
}

TEST_F(CanvasRendererTest, RowsOutsideTheMaskAreLeftOutAndTheEdgeIsCut) {
  build(10, false);
  const Rect viewPixels{290, 710, 500, 500};
  struct Case {
    float scrolled;  // canvas units the content moved up
    int rowsShown;
  };
  // 300-unit rows in 1000 units: at rest rows 0-3 (row 3 across the bottom edge); 150 up,
  // rows 0-3 with both ends cut; 600 up, rows 2-5 (row 1 just touching the top); 840 up, rows
  // 2-6.
  for (const Case& c : {Case{0, 4}, Case{150, 4}, Case{600, 4}, Case{840, 5}}) {
    SCOPED_TRACE(c.scrolled);
    contentRect->setAnchoredPosition({0, c.scrolled});
    frame();
    const auto boxes = quadBoxes();
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(1 + c.rowsShown));  // the view's own image
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      EXPECT_GE(boxes[i].y, viewPixels.y - 1e-3f);
      EXPECT_LE(boxes[i].y + boxes[i].height, viewPixels.y + viewPixels.height + 1e-3f);
    }
  }
}

// One layout for world text and labels: a tag's colour fades with the label, and a closing tag
// with nothing to close shows as written.
TEST_F(CanvasRendererTest, LabelsFollowTheSharedRichTextRules) {
  Text& label = element("Label", {0, 0}, {1000, 300}).addComponent<Text>();
  label.setColor({1, 1, 1, 0.5f});
  label.setText("<color=#ff0000>A</color>B");
  frame();
  const auto& v = list->vertices();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[0].r, 255);
  EXPECT_EQ(v[0].g, 0);
  EXPECT_EQ(v[0].a, 128);  // the tag's red, at the label's alpha
  EXPECT_EQ(v[4].g, 255);
  EXPECT_EQ(v[4].a, 128);
  label.setText("</b>x");
  frame();
  EXPECT_EQ(list->quadCount(), 5u);
}

TEST_F(CanvasRendererTest, SettersThatChangeNothingLeaveTheGraphicAsItWas) {
  Image& img = image("Image", {0, 0}, {100, 100});
  Text& text = element("Text", {0, 0}, {100, 100}).addComponent<Text>();
  text.setText("a");
  struct Case {
    const char* name;
    Graphic* graphic;
    std::function<void()> same, different;
  };
  const Case cases[] = {
      {"colour", &img, [&] { img.setColor(img.color()); },
       [&] {
         img.setColor({0, 0, 0, 1});
       }},
      {"tint", &img, [&] { img.setTint(img.tint()); },
       [&] {
         img.setTint({0, 0, 0, 1});
       }},
      {"fill", &img, [&] { img.setFillAmount(1); }, [&] { img.setFillAmount(0.5f); }},
      {"type", &img, [&] { img.setType(img.type()); }, [&] { img.setType(Image::Type::FILLED); }},
      {"shape", &img, [&] { img.setShape(img.shape()); },
       [&] { img.setShape(Image::Shape::RING); }},
      {"text", &text, [&] { text.setText("a"); }, [&] { text.setText("b"); }},
      {"font size", &text, [&] { text.setFontSize(text.fontSize()); },
       [&] { text.setFontSize(50); }},
      {"alignment", &text, [&] { text.setAlignment(text.alignment()); },
       [&] { text.setAlignment(Text::Alignment::LOWER_RIGHT); }},
      {"font", &text, [&] { text.setFont(text.font()); }, [&] { text.setFont("Fonts/Other"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t before = c.graphic->version();
    c.same();
    EXPECT_EQ(c.graphic->version(), before);
    c.different();
    EXPECT_NE(c.graphic->version(), before);
  }
}

}  // namespace
}  // namespace engine::ui
