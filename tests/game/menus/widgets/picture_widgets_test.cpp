// The widgets that set a picture when they start, on a 1080 × 1920 screen (resolution folder
// "1080", half the 2160 artwork): each picture on the image it names and on no other, a missing
// picture or image leaving what was there, the big hearts for every count, and the maker's logo
// per reference class.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/widgets/hearts.h"
#include "game/menus/widgets/logo.h"
#include "game/menus/widgets/picture_widgets.h"
#include "tests/game/support/game_world.h"

namespace game {
namespace {

using engine::SceneObject;
using engine::ui::Image;

// A picture that no asset path gives, standing for the one a template carries.
std::shared_ptr<const engine::Sprite> templatePicture() {
  // Static, so it is made once and shared by the tests of this process. Its name, "template", is
  // what tells an untouched image from one that a widget has changed.
  static const auto sprite = engine::Sprite::whole(
      engine::Texture::fromImage(engine::Image::filled(2, 2, {1, 1, 1, 1})), "template");
  return sprite;
}

std::string pictureOf(const Image& image) {
  return image.sprite() ? image.sprite()->name : "(none)";
}

// Public: the case builders below make their elements through it.
class WidgetTest : public ::testing::Test {
 public:
  // Derived fixtures pass a definition to change the screen or the asset root, which have to be
  // known when the world is built.
  explicit WidgetTest(GameWorldDef def = {}) : world(def) {
    canvas.addComponent<engine::ui::Canvas>();
  }
  // Gives the image the template picture first, so a test can tell whether a widget replaced it.
  Image& imageOn(SceneObject& object) {
    Image& image = object.addComponent<Image>();
    image.setSprite(templatePicture());
    return image;
  }
  // Without a parent the element goes under the canvas, not to the top of the scene.
  SceneObject& element(const char* name, SceneObject* parent = nullptr) {
    SceneObject& object = SceneObject::create(name, parent ? parent : &canvas);
    engine::ui::RectTransform::of(object);
    return object;
  }

  GameWorld world;
  SceneObject& canvas = SceneObject::create("Canvas");
};

// Each widget with the image that must get its picture and one beside it that must not.
struct PictureCase {
  const char* widget;
  const char* picture;
  float artworkWidth;  // pixels at 2160
  // Builds the widget; answers {the image that takes the picture, one that keeps its own}.
  std::function<std::pair<Image*, Image*>(WidgetTest&)> build;
};

// For widgets that set the image on their own object. The child's image is the one that must stay
// as it is, which catches a widget that reaches into its children.
template <class W>
std::pair<Image*, Image*> onItsOwnImage(WidgetTest& t) {
  SceneObject& object = t.element("Widget");
  Image& own = t.imageOn(object);
  object.addComponent<W>();
  return {&own, &t.imageOn(t.element("Child", &object))};
}

// The image to find is two levels down, on "Badge". The label's own image and the one on the
// inactive child both come before it, and a widget that took either would leave the badge with its
// template picture.
std::pair<Image*, Image*> tierLabel(WidgetTest& t) {
  SceneObject& label = t.element("HeartsLabel");
  label.addComponent<engine::ui::Text>();
  Image& own = t.imageOn(label);
  SceneObject& inactive = t.element("Hidden", &label);
  t.imageOn(inactive);
  inactive.setActive(false);
  SceneObject& holder = t.element("Holder", &label);
  Image& child = t.imageOn(t.element("Badge", &holder));
  label.addComponent<TierLabel>();
  return {&child, &own};
}

// The image set in the field must win over the one on the widget's own object. With no field set
// the widget uses its own, as a later test shows.
std::pair<Image*, Image*> lozenge(WidgetTest& t) {
  SceneObject& object = t.element("Lozenge");
  Image& own = t.imageOn(object);
  Image& target = t.imageOn(t.element("Picture"));
  object.addComponent<Lozenge>().lozenge = &target;
  return {&target, &own};
}

// WidgetTest is a plain fixture, so the parameter interface is added beside it. The case builders
// then receive this object as a WidgetTest.
class PictureWidgetTest : public WidgetTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureWidgetTest, PutsItsPictureOnItsImageOnlyWhenItStarts) {
  // The builder adds the components but runs no frame, so both images must still show the template
  // picture here.
  const auto [target, other] = GetParam().build(*this);
  EXPECT_EQ(pictureOf(*target), "template") << "nothing happens before the widget starts";
  world.app().runFrames(1);
  EXPECT_EQ(pictureOf(*target), GetParam().picture);
  // The width proves which folder the picture came from: "diamondUI" is 160 wide at 2160, so it
  // must be 80 here, and "menuTitle" goes from 1500 to 750.
  EXPECT_FLOAT_EQ(target->sprite()->rect.width, GetParam().artworkWidth / 2)
      << "from the 1080 folder";
  EXPECT_EQ(pictureOf(*other), "template");
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, PictureWidgetTest,
    ::testing::Values(
        PictureCase{"Diamond", "diamondUI", 160, onItsOwnImage<Diamond>},
        PictureCase{"InGameDiamond", "inGameDiamond", 240, onItsOwnImage<InGameDiamond>},
        PictureCase{"MenuTitle", "menuTitle", 1500, onItsOwnImage<MenuTitle>},
        PictureCase{"MenuTopButton", "menu_top_button", 240, onItsOwnImage<MenuTopButton>},
        PictureCase{"GameLogo", "logo", 1800, onItsOwnImage<GameLogo>},
        PictureCase{"GameUIBorder", "accuracy", 900, onItsOwnImage<GameUIBorder>},
        PictureCase{"TierLabel", "tier", 900, tierLabel},
        PictureCase{"Lozenge", "lozenge", 200, lozenge}),
    [](const auto& info) { return std::string(info.param.widget); });

// None of the three objects has an image. The frame must finish all the same, with one log line
// per widget naming the object concerned.
TEST_F(WidgetTest, AWidgetWithoutItsImageSaysSoAndShowsNothing) {
  SceneObject& bare = element("BareDiamond");
  bare.addComponent<Diamond>();
  element("BareLozenge").addComponent<Lozenge>();
  element("BareTier").addComponent<TierLabel>();
  world.app().runFrames(1);
  EXPECT_TRUE(world.log().contains("Diamond: no image on \"BareDiamond\""));
  EXPECT_TRUE(world.log().contains("Lozenge: no image on \"BareLozenge\""));
  EXPECT_TRUE(world.log().contains("TierLabel: no image on \"BareTier\""));
}

TEST_F(WidgetTest, CreatedWidgetsShowTheirPictureAndLetThePointerThrough) {
  Diamond& diamond = createPictureWidget<Diamond>(canvas, "Price", {80, 80});
  // No image is put in the lozenge's field here, so it has to fall back to the one on its own
  // object.
  Lozenge& lozenge = createPictureWidget<Lozenge>(canvas, "Lozenge", {100, 100});
  world.app().runFrames(1);
  const Image& image = *diamond.object().getComponent<Image>();
  EXPECT_EQ(pictureOf(image), "diamondUI");
  EXPECT_FALSE(image.raycastTarget());
  EXPECT_FLOAT_EQ(engine::ui::RectTransform::of(diamond.object()).size().x, 80);
  EXPECT_EQ(pictureOf(*lozenge.object().getComponent<Image>()), "lozenge")
      << "a lozenge with no image set uses its own";
}

// A world on an asset tree without pictures: everything keeps its template's picture.
class NoPicturesTest : public WidgetTest {
 protected:
  // The process id keeps test processes that run side by side out of one another's folder. It is
  // static because the base class needs the path before this object is complete, and calling it
  // again gives the same path.
  static std::filesystem::path emptyRoot() {
    auto root = std::filesystem::temp_directory_path() /
                ("flickbeat_widgets_no_pictures_" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    return root;
  }
  NoPicturesTest() : WidgetTest({.assetRoot = emptyRoot()}) {}
  ~NoPicturesTest() override { std::filesystem::remove_all(emptyRoot()); }
};

TEST_F(NoPicturesTest, AMissingPictureLeavesTheTemplatePicture) {
  SceneObject& object = element("Diamond");
  Image& image = imageOn(object);
  object.addComponent<Diamond>();
  Hearts& hearts = createHearts(canvas, 0);
  SceneObject& logoObject = element("Logo");
  Image& logoImage = imageOn(logoObject);
  logoObject.addComponent<Logo>().logoImage = &logoObject;
  world.app().runFrames(1);
  EXPECT_EQ(pictureOf(image), "template");
  // These hearts were created without a template picture, so a failed load leaves them with no
  // sprite at all, unlike the images made by imageOn().
  for (SceneObject* heart : {hearts.Heart1.get(), hearts.Heart2.get(), hearts.Heart3.get()})
    EXPECT_EQ(heart->getComponent<Image>()->sprite(), nullptr) << heart->name();
  EXPECT_EQ(pictureOf(logoImage), "template");
  EXPECT_TRUE(world.log().contains("Logo: there is no picture Sprites/Quillmere_Logo@3x"));
  // The portrait scale must not depend on the picture having been found.
  EXPECT_FLOAT_EQ(logoObject.localScale().x, Logo::PORTRAIT_SCALE) << "portrait all the same";
}

struct HeartsCase {
  int hearts;
  std::vector<const char*> pictures;  // Heart1, Heart2, Heart3
};

// Rows for one rule: counting from 0, heart i is full when i is below the count. A count of 2
// fills hearts 0 and 1 and leaves 2 empty; -1 fills none and 5 fills all three, so counts outside
// 0 to 3 still give a sensible row.
class HeartsTest : public WidgetTest, public ::testing::WithParamInterface<HeartsCase> {};

TEST_P(HeartsTest, ShowsTheCountWithFullHeartsFirst) {
  Hearts& widget = createHearts(canvas, GetParam().hearts);
  world.app().runFrames(1);
  const SceneObject* objects[] = {widget.Heart1.get(), widget.Heart2.get(), widget.Heart3.get()};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(pictureOf(*objects[i]->getComponent<Image>()), GetParam().pictures[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HeartsTest,
    ::testing::Values(HeartsCase{3, {"bigHeart", "bigHeart", "bigHeart"}},
                      HeartsCase{2, {"bigHeart", "bigHeart", "bigheart_empty"}},
                      HeartsCase{1, {"bigHeart", "bigheart_empty", "bigheart_empty"}},
                      HeartsCase{0, {"bigheart_empty", "bigheart_empty", "bigheart_empty"}},
                      HeartsCase{-1, {"bigheart_empty", "bigheart_empty", "bigheart_empty"}},
                      HeartsCase{5, {"bigHeart", "bigHeart", "bigHeart"}}),
    [](const auto& info) {
      // A minus sign is not allowed in a test's name, so the negative count gets a word. A second
      // negative row would need a name of its own.
      return info.param.hearts < 0 ? std::string("Negative") : std::to_string(info.param.hearts);
    });

TEST_F(WidgetTest, HeartsTakesTheFirstImageUnderEachHeartAndSkipsAMissingOne) {
  Hearts& widget = element("Hearts").addComponent<Hearts>();
  widget.hearts = 0;
  SceneObject& heart1 = element("BigHeart", &widget.object());
  // The image sits on a child, so the widget must search below Heart1 and not just on it.
  Image& nested = imageOn(element("Picture", &heart1));
  widget.Heart1 = &heart1;
  // Heart2 stays unset and Heart3 has no image. The message about Heart3 shows that the gap before
  // it did not stop the widget, and the two messages tell the two lacks apart.
  widget.Heart3 = &element("BigHeart 3", &widget.object());
  world.app().runFrames(1);
  EXPECT_EQ(pictureOf(nested), "bigheart_empty");
  EXPECT_TRUE(world.log().contains("Hearts: Heart2 of \"Hearts\" is not set"));
  EXPECT_TRUE(world.log().contains("Hearts: no image on \"BigHeart 3\""));
}

// `width` serves twice, as the texture's width in pixels and as the width the element must take.
struct LogoCase {
  engine::ScreenSize screen;
  const char* path;
  float width, height;
};

// The screen decides which picture is chosen, so it goes into the world's definition. The test
// parameter can already be read while the fixture is being constructed.
class LogoTest : public WidgetTest, public ::testing::WithParamInterface<LogoCase> {
 protected:
  LogoTest() : WidgetTest({.screen = GetParam().screen}) {}
};

TEST_P(LogoTest, ShowsTheWholePictureOfTheReferenceClassAtItsSizeScaledForPortrait) {
  Logo& logo = createLogo(canvas);
  world.app().runFrames(1);
  const Image& image = *logo.object().getComponent<Image>();
  ASSERT_NE(image.sprite(), nullptr);
  EXPECT_EQ(image.sprite()->texture->width(), GetParam().width);
  EXPECT_EQ(image.sprite()->pivot, (engine::Vec2{0.5f, 0.5f}));
  // The element keeps the picture's full size, and the reduction for portrait is only in its
  // scale: 1050 by 390 at 0.65 covers 682.5 by 253.5 in its parent's units.
  const engine::Vec2 size = engine::ui::RectTransform::of(logo.object()).size();
  EXPECT_FLOAT_EQ(size.x, GetParam().width);
  EXPECT_FLOAT_EQ(size.y, GetParam().height);
  EXPECT_EQ(logo.object().localScale(), (engine::Vec3{0.65f, 0.65f, 1}));
  EXPECT_TRUE(world.log().contains(std::string("Using logo image: ") + GetParam().path));
}

// Both pictures have the same shape at different densities: 1050 by 390 is three times 350 by 130,
// and 700 by 260 is twice that. The narrower screen must take the smaller one.
INSTANTIATE_TEST_SUITE_P(
    Screens, LogoTest,
    ::testing::Values(LogoCase{{1080, 1920}, "Sprites/Quillmere_Logo@3x", 1050, 390},
                      LogoCase{{750, 1334}, "Sprites/Quillmere_Logo@2x", 700, 260}),
    [](const auto& info) { return std::to_string(info.param.screen.width); });

// The logo's image field is left unset, so the start has nothing to put a picture on and must log
// the object's name instead.
TEST_F(WidgetTest, ALogoWithoutItsImageSaysSo) {
  element("Logo").addComponent<Logo>();
  world.app().runFrames(1);
  EXPECT_TRUE(world.log().contains("Logo: \"Logo\" has no logo image to show"));
}

}  // namespace
}  // namespace game
