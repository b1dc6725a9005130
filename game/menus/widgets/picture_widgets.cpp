/*
 * Gives each small widget its picture through one shared start(). The subclasses differ in the
 * picture and name they pass to the base, and two of them also override targetImage() to choose
 * another image.
 */
#include "game/menus/widgets/picture_widgets.h"

#include "game/foundation/asset_loader.h"
#include "game/menus/widgets/widget_pictures.h"
#include "game_asset_names.h"

namespace game {

namespace sprites = asset_names::sprites;

void PictureWidget::start() {
  AssetLoader::initialize();
  widgets::showPicture(targetImage(), picture_, widget_, object());
}

engine::ui::Image* PictureWidget::targetImage() const {
  return object().getComponent<engine::ui::Image>();
}

// The base keeps these pointers without copying the text, so a new widget must pass strings that
// outlive it, such as literals.
Diamond::Diamond() : PictureWidget(sprites::DIAMOND_UI, "Diamond") {}
InGameDiamond::InGameDiamond() : PictureWidget(sprites::IN_GAME_DIAMOND, "InGameDiamond") {}
MenuTitle::MenuTitle() : PictureWidget(sprites::MENU_TITLE, "MenuTitle") {}
MenuTopButton::MenuTopButton() : PictureWidget(sprites::MENU_TOP_BUTTON, "MenuTopButton") {}
GameLogo::GameLogo() : PictureWidget(sprites::LOGO, "GameLogo") {}
GameUIBorder::GameUIBorder() : PictureWidget(sprites::ACCURACY, "GameUIBorder") {}
TierLabel::TierLabel() : PictureWidget(sprites::TIER, "TierLabel") {}
Lozenge::Lozenge() : PictureWidget(sprites::LOZENGE, "Lozenge") {}

// A reference whose image has been destroyed falls back to the object's own image, just like an
// unset one.
engine::ui::Image* Lozenge::targetImage() const {
  return lozenge.alive() ? lozenge.get() : PictureWidget::targetImage();
}

engine::ui::Image* TierLabel::targetImage() const {
  return widgets::firstChildImage(object());
}

}  // namespace game
