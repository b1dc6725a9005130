/*
 * Keeps scene-object factories in a map keyed by path and runs the matching one to build an
 * object.
 */
#include "engine/core/object_templates.h"

#include "engine/core/log.h"

namespace engine {

// Registering a path that is already present replaces its factory, so the last registration wins.
void ObjectTemplates::registerTemplate(std::string path, Factory factory) {
  factories_[std::move(path)] = std::move(factory);
}

void ObjectTemplates::unregisterTemplate(std::string_view path) {
  if (auto it = factories_.find(path); it != factories_.end())
    factories_.erase(it);
}

bool ObjectTemplates::has(std::string_view path) const {
  return factories_.count(path) > 0;
}

SceneObject* ObjectTemplates::instantiate(std::string_view path, SceneObject* parent) const {
  const auto it = factories_.find(path);
  if (it == factories_.end()) {
    log("No object template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  return &it->second(parent);
}

}  // namespace engine
