// The widgets that only give an image its picture when they start: pictures come in several
// resolutions, so a scene carries none of them and each widget asks the asset loader by name.
// A missing picture leaves the image's own. Start at PictureWidget; createPictureWidget() makes
// one on a new element.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

/// Base of the one-picture widgets: when it starts, the image on its own object gets `picture`.
class PictureWidget : public engine::Component {
 public:
  /// The short picture name ("diamondUI") and the widget's name for log lines.
  PictureWidget(const char* picture, const char* widget) : picture_(picture), widget_(widget) {}
  const char* picture() const { return picture_; }

 protected:
  void start() override;
  /// The image the picture goes on; by default the one on the widget's own object.
  virtual engine::ui::Image* targetImage() const;

 private:
  const char* picture_;
  const char* widget_;
};

/// The diamond on a diamond-priced song row: "diamondUI".
class Diamond : public PictureWidget {
 public:
  Diamond();
};

/// The diamond the game scene shows when one is earned: "inGameDiamond".
class InGameDiamond : public PictureWidget {
 public:
  InGameDiamond();
};

/// The menu's title: "menuTitle".
class MenuTitle : public PictureWidget {
 public:
  MenuTitle();
};

/// The round button at the top of the menu: "menu_top_button".
class MenuTopButton : public PictureWidget {
 public:
  MenuTopButton();
};

/// The game's logo: "logo".
class GameLogo : public PictureWidget {
 public:
  GameLogo();
};

/// The frame of the in-game accuracy: "accuracy".
class GameUIBorder : public PictureWidget {
 public:
  GameUIBorder();
};

/// Sits on a tier's hearts label: the first image among its object's children gets "tier".
class TierLabel : public PictureWidget {
 public:
  TierLabel();

 protected:
  engine::ui::Image* targetImage() const override;
};

/// A lozenge whose image is set in the scene: `lozenge` gets "lozenge" (left unset: the image
/// on the widget's own object).
class Lozenge : public PictureWidget {
 public:
  Lozenge();
  engine::Ref<engine::ui::Image> lozenge;

 protected:
  engine::ui::Image* targetImage() const override;
};

/// A new element `name` of `size` canvas units under `parent`, with an image that lets the
/// pointer through and the widget W on it. The widget sets the picture when it starts.
template <class W>
W& createPictureWidget(engine::SceneObject& parent, std::string name, engine::Vec2 size) {
  engine::SceneObject& object = engine::SceneObject::create(std::move(name), &parent);
  engine::ui::RectTransform::of(object).setSizeDelta(size);
  object.addComponent<engine::ui::Image>().setRaycastTarget(false);
  return object.addComponent<W>();
}

}  // namespace game
