// Logo: the maker's logo. When it starts it loads the whole picture for this screen's reference
// class ("Sprites/Quillmere_Logo" + the class's suffix, e.g. "@2x"), shows it on the image of
// `logoImage` at the picture's own size in canvas units, and scales that object to 0.65 in
// portrait.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Logo : public engine::Component {
 public:
  /// The object whose image shows the logo; set in the scene.
  engine::Ref<engine::SceneObject> logoImage;

  /// The scale of `logoImage` on a portrait screen.
  static constexpr float PORTRAIT_SCALE = 0.65f;

 protected:
  void start() override;
};

/// An element "Logo" under `parent` with an image and the widget, `logoImage` pointing at it.
Logo& createLogo(engine::SceneObject& parent);

}  // namespace game
