// SingletonSceneObject: the one component per scene that hosts the deferred actions of
// CoroutineUtils. A second host in the same scene removes its own object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class SingletonSceneObject : public engine::Component {
 public:
  /// The current host, or nullptr when there is none or it has been destroyed.
  static SingletonSceneObject* instance() { return _instance.get(); }

 protected:
  void awake() override;

 private:
  static engine::Ref<SingletonSceneObject> _instance;
};

}  // namespace game
