// SceneObject: a named node of a scene with a transform, children and components. Objects are
// owned by their scene; hold a Ref<SceneObject> and test alive() before touching one that may
// have been destroyed. Start reading at create() and addComponent().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Scene;

class SceneObject : public Living {
 public:
  /// Creates an object in the scene being built (the active one, or the one a background load
  /// is building), under `parent` when given. The scene owns it.
  static SceneObject& create(std::string name = "SceneObject", SceneObject* parent = nullptr);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  Ref<SceneObject> ref() { return Ref<SceneObject>(this); }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return active_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  void setActive(bool active) { active_ = active; }

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  /// Reparents (nullptr: to the scene's root). With worldPositionStays the world position,
  /// rotation and scale are kept; otherwise the local ones are. A parent that is this object
  /// or one of its descendants is refused with a logged line, and nothing changes.
  void setParent(SceneObject* parent, bool worldPositionStays = true);
  /// True when this object is `other` itself or one of its ancestors.
  bool isSelfOrAncestorOf(const SceneObject& other) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int index) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }
  /// A direct child by name, or nullptr.
  SceneObject* findChild(std::string_view name) const;
  /// A descendant by path of child names ("Panel/Title"), or nullptr.
  SceneObject* find(std::string_view path) const;

  // Transform. Positions in world units, rotations in Euler degrees (z, then x, then y).
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
  Quat localRotation() const { return Quat::fromEuler(localEuler_); }
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().toEuler(); }
  void setEulerAngles(Vec3 worldDegrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  /// World scale, ignoring the skew that rotated, non-uniform parents would add.
  Vec3 lossyScale() const;
  Mat4 localMatrix() const { return Mat4::trs(localPosition_, localRotation(), localScale_); }
  Mat4 worldMatrix() const;

  // Components.
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  /// This object's component or the first one found depth-first among its descendants.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Lifetime.
  /// alive() is false at once (for children too); freed at the end of the frame.
  void destroy();
  /// Destroys the object `seconds` of scaled time from now.
  void destroy(double seconds);
  /// Keeps the object (its root, with all its descendants) across scene loads.
  void dontDestroyOnLoad();

 private:
  friend class Scene;
  SceneObject(std::string name, Scene& scene);
  void attachComponent(std::unique_ptr<Component> component);
  void markDestroyedRecursive();
  void wakeIfMovedOutOfLoading(const Scene& from);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string name_;
  std::string tag_ = "Untagged";
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  bool active_ = true;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& result = *component;
  attachComponent(std::move(component));
  return result;
}

template <class T>
T* SceneObject::getComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive())
      return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive())
      out.push_back(t);
  }
  return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive,
                                    bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy())
    return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) {
      out.push_back(t);
      if (firstOnly)
        return;
    }
  }
  for (const SceneObject* child : children_) {
    if (!child->alive())
      continue;
    child->collectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty())
      return;
  }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive, false);
  return out;
}

}  // namespace engine
