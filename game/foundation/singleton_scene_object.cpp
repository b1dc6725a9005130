/*
 * Keeps the first living component as the shared instance; a later one destroys its own object
 * without registering.
 */
#include "game/foundation/singleton_scene_object.h"

#include "engine/core/scene_object.h"

namespace game {

engine::Ref<SingletonSceneObject> SingletonSceneObject::_instance;

void SingletonSceneObject::awake() {
  if (_instance.alive() && _instance.get() != this) {
    object().destroy();
    return;
  }
  _instance = engine::Ref<SingletonSceneObject>(this);
}

}  // namespace game
