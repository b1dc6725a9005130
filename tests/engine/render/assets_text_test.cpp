// Loading by asset path (textures, atlases, bad input) and text: glyphs, icons, rich text.
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/assets.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

// Drives the asset loaders and the text code through real files, then checks pixels or laid-out
// numbers. The asset tests write a small picture and its JSON into a temporary folder, make that
// folder the asset root and load by relative path. The glyph test draws a label and probes the
// frame at points computed from the font's own measurements. The layout tests need no fixture and
// read glyphs, widths and line counts straight from the result. The text tests stop at their first
// assert when a font does not load from these fixed paths.
constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* ICONS = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

class AssetRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The test's name is part of the folder, so two tests running at once in separate processes do
    // not delete each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("render_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Sprites");
    // Columns 0-3 are red and 4-7 blue, which the sprite rectangles at x 0 and x 4 rely on.
    Image atlas = Image::filled(8, 4, {1, 0, 0, 1});
    for (int y = 0; y < 4; ++y)
      for (int x = 4; x < 8; ++x)
        atlas.setPixel(x, y, {0, 0, 1, 1});
    writePng(atlas, root_ / "Sprites" / "game.png");
    setAssetRoot(root_);
  }
  void TearDown() override {
    // The asset root outlives the fixture, so it is moved off the folder before that folder is
    // deleted.
    setAssetRoot("assets");
    std::filesystem::remove_all(root_);
    RenderTest::TearDown();
  }
  // The name is relative to the asset root and its folder must already exist, since a stream
  // creates none. The temporary stream closes at the end of the statement, so the text is on disk
  // before a test loads it.
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name) << text;
  }
  std::filesystem::path root_;
};

TEST_F(AssetRenderTest, AtlasSpritesDrawTheirOwnRectangle) {
  // The texture name is resolved beside the JSON file, while the load call gives the path without
  // its ".atlas.json" ending.
  write("Sprites/game.atlas.json",
        R"({"texture": "game.png", "width": 8, "height": 4, "sprites": {
            "red": {"x": 0, "y": 0, "w": 4, "h": 4},
            "blue": {"x": 4, "y": 0, "w": 4, "h": 4, "pivotX": 0, "pivotY": 0}}})");
  auto atlas = SpriteAtlas::load("Sprites/game");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->size(), 2u);
  auto blue = atlas->sprite("blue");
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->rect, (Rect{4, 0, 4, 4}));
  EXPECT_EQ(blue->pivot, (Vec2{0, 0}));
  EXPECT_EQ(atlas->sprite("green"), nullptr);
  auto& object = SceneObject::create("Blue");
  // Four pixels at scale 10 make 0.4 units. With the pivot at a corner the sprite spans 0 to 0.4
  // on both axes, so (0.2, 0.2) is its middle and (-0.2, -0.2) stays background.
  object.setLocalScale({10, 10, 1});
  object.addComponent<SpriteRenderer>().setSprite(blue);
  render();
  EXPECT_TRUE(near(at(0.2f, 0.2f), {0, 0, 1, 1}));  // pivot at the bottom-left corner
  EXPECT_TRUE(near(at(-0.2f, -0.2f), {0, 0, 0, 1}));
}

TEST_F(AssetRenderTest, BadInputLogsOneLineAndLeavesTheSpriteAsItWas) {
  // The loop below covers two files that end before their JSON closes, a description whose picture
  // does not exist, and a name with no file.
  write("Sprites/broken.atlas.json", R"({"texture": "game.png", "sprites": {"a": {"x": 0}})");
  write("Sprites/truncated.atlas.json", R"({"texture": "game.png", "spr)");
  write("Sprites/noimage.atlas.json", R"({"texture": "nothing.png", "sprites": {}})");
  write("Sprites/notpng.png", "not a png");
  for (const char* path :
       {"Sprites/broken", "Sprites/truncated", "Sprites/noimage", "Sprites/absent"}) {
    // A new capture for each path keeps one path's log lines out of the next count.
    LogCapture log;
    EXPECT_EQ(SpriteAtlas::load(path), nullptr) << path;
    EXPECT_EQ(log.lines().size(), 1u) << path;
  }
  auto& renderer = SceneObject::create("Kept").addComponent<SpriteRenderer>();
  renderer.loadSprite("Sprites/game");
  const auto before = renderer.sprite();
  // Without this assert, a failed first load would let the loop compare null with null and pass.
  ASSERT_TRUE(before);
  for (const char* path : {"Sprites/missing", "Sprites/notpng"}) {
    LogCapture log;
    EXPECT_FALSE(renderer.loadSprite(path));
    EXPECT_EQ(renderer.sprite(), before);
    EXPECT_EQ(log.count(path), 1) << path;
  }
}

TEST_F(RenderTest, GlyphAndIconCoverThePixelsTheFontSays) {
  auto font = Font::loadFile(DEJAVU);
  auto icons = Font::loadFile(ICONS);
  ASSERT_TRUE(font && icons);
  font->setFallback(icons);
  // U+2588 is a full block in DejaVu; U+F0C8 is the icon font's filled square.
  for (char32_t cp : {char32_t{0x2588}, char32_t{0xf0c8}}) {
    // The size must equal the mesh's font size below, or the glyph's box would not match the drawn
    // pixels.
    const Glyph& g = font->glyph(cp, 60);
    ASSERT_TRUE(g.present && g.texture) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(g.font, cp == 0xf0c8 ? icons.get() : font.get());
    std::string utf8 = cp == 0x2588 ? "\xE2\x96\x88" : "\xEF\x83\x88";
    auto& object = SceneObject::create("Label");
    auto& mesh = object.addComponent<TextMesh>();
    mesh.setFont(font);
    mesh.setFontSize(60);
    mesh.setCharacterSize(1);  // one font pixel is 0.1 units: 10 screen pixels
    mesh.setText(utf8);
    object.setLocalScale({0.1f, 0.1f, 1});  // back to one screen pixel per font pixel
    mesh.setAnchor(TextAnchor::LOWER_LEFT);
    render();
    // The lower-left anchor puts the block's bottom at the origin, so the baseline sits a line
    // height minus the ascent above it.
    const float base = font->lineHeight(60) - font->ascent(60);
    // One font pixel is one screen pixel, or 0.01 units, hence the division by 100. The glyph box
    // is measured from the baseline with y upwards, so the baseline's height is added to y only.
    const float cx = (g.x0 + g.x1) / 2 / 100, cy = (base + (g.y0 + g.y1) / 2) / 100;
    EXPECT_GT(at(cx, cy).r, 0.9f) << std::hex << static_cast<unsigned>(cp);
    // Five pixels past the right edge, and on the next line past the top, the frame must be pure
    // background, so an oversized glyph fails too.
    EXPECT_EQ(at(g.x1 / 100 + 0.05f, cy).r, 0.0f);
    EXPECT_EQ(at(cx, (base + g.y1) / 100 + 0.05f).r, 0.0f);
    // The next glyph is drawn at the same origin, so this label has to be gone first or its pixels
    // would be taken for the new one's.
    object.destroy();
    app_.app->step();
  }
  // DejaVu has glyphs of its own at some private-use code points; the icon font's win there.
  ASSERT_TRUE(font->hasGlyph(0xf001));
  EXPECT_EQ(font->glyph(0xf001, 60).font, icons.get());
}

TEST(TextLayout, RichTextColoursBoldAndKerning) {
  TextStyle style;
  style.font = Font::loadFile(DEJAVU);
  ASSERT_TRUE(style.font);
  style.color = {1, 1, 1, 0.5f};
  const TextLayout plain = layoutText("AB", style);
  const TextLayout tagged = layoutText("A<color=#ff000080>B</color><b>C</b>", style);
  ASSERT_EQ(plain.glyphs.size(), 2u);
  ASSERT_EQ(tagged.glyphs.size(), 3u);
  EXPECT_EQ(tagged.glyphs[0].color, (Color{1, 1, 1, 0.5f}));
  EXPECT_NEAR(tagged.glyphs[1].color.r, 1, 1e-6);
  EXPECT_NEAR(tagged.glyphs[1].color.g, 0, 1e-6);
  // The tag's alpha multiplies the style's instead of replacing it: 0x80 is 128, and 0.5 × 128 /
  // 255 is about 0.251.
  EXPECT_NEAR(tagged.glyphs[1].color.a, 0.5f * 128 / 255, 1e-3);
  const float boldWidth = tagged.glyphs[2].rect.width;
  const TextLayout regularC = layoutText("C", style);
  EXPECT_GT(boldWidth, regularC.glyphs[0].rect.width);
  // The same rules as the UI's labels: a closing tag with nothing to close shows as written.
  EXPECT_EQ(layoutText("</b>x", style).glyphs.size(), 5u);
  EXPECT_EQ(layoutText("</color>x", style).glyphs.size(), 9u);
  // With rich text off even a well-formed pair is plain text: three characters, the x and four
  // more make eight glyphs.
  style.richText = false;
  EXPECT_EQ(layoutText("<b>x</b>", style).glyphs.size(), 8u);
  // DejaVu kerns "AV" tighter than the two advances.
  const float av = layoutText("AV", style).width;
  const float apart = layoutText("A", style).width + layoutText("V", style).width;
  EXPECT_LT(av, apart - 0.5f);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLines) {
  TextStyle style;
  style.font = Font::loadFile(DEJAVU);
  ASSERT_TRUE(style.font);
  const float oneWord = layoutText("flick", style).width;
  // One and a half words fit one "flick" but not two, so three words need three lines.
  style.maxWidth = oneWord * 1.5f;
  const TextLayout wrapped = layoutText("flick flick flick", style);
  EXPECT_EQ(wrapped.lines, 3);
  EXPECT_LE(wrapped.width, style.maxWidth);
  // A width of 0 turns wrapping off, which leaves the newlines as the only breaks.
  style.maxWidth = 0;
  EXPECT_EQ(layoutText("a\nb\nc", style).lines, 3);
  // C3 A9 decodes to U+00E9 and EF 80 84 to U+F004. FF cannot occur in UTF-8 and becomes the
  // replacement character U+FFFD.
  EXPECT_EQ(decodeUtf8("\xC3\xA9\xEF\x80\x84\xFF"), (std::u32string{0xe9, 0xf004, 0xfffd}));
}

}  // namespace
}  // namespace engine
