// TutorialTitle: dresses the tutorial scene's title plate when it starts.
#pragma once

#include "engine/core/component.h"

namespace game {

class TutorialTitle : public engine::Component {
 protected:
  /// The first image among its object and the object's children gets "tutorial_title".
  void start() override;
};

}  // namespace game
