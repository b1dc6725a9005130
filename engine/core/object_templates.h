// Object templates: factories registered by path ("Prefabs/LineElement") that build a scene
// object under a parent.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

class ObjectTemplates {
 public:
  using Factory = std::function<SceneObject&(SceneObject* parent)>;

  void registerTemplate(std::string path, Factory factory);
  void unregisterTemplate(std::string_view path);
  bool has(std::string_view path) const;
  /// Builds the template under `parent` (nullptr: a root object); nullptr and a log line when
  /// no template has that path.
  SceneObject* instantiate(std::string_view path, SceneObject* parent = nullptr) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

/// The current App's templates.
ObjectTemplates& templates();
/// Shorthand for templates().instantiate(path, parent).
SceneObject* instantiate(std::string_view path, SceneObject* parent = nullptr);

}  // namespace engine
