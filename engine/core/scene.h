// Scene: owns the objects of one loaded scene. SceneManager: scenes are builders registered by
// name; loads switch at the end of the frame, at once or after a background load in slices.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Unique among the scenes of a run: a scene loaded twice has two serials.
  std::uint64_t serial() const { return serial_; }
  /// False while the scene loads in the background: its components have not woken yet.
  bool isAwake() const { return awake_; }
  /// Root objects in sibling order (destroyed ones stay listed until the end of the frame).
  const std::vector<SceneObject*>& roots() const { return roots_; }
  /// A root object by name, or nullptr.
  SceneObject* findRoot(std::string_view name) const;
  std::size_t objectCount() const { return objects_.size(); }

  /// Live components of type T on the scene's objects (active ones unless told otherwise).
  template <class T>
  void collectComponents(std::vector<T*>& out, bool includeInactive) const;

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class App;

  void adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
  void moveSubtreeTo(SceneObject& root, Scene& target);
  void registerComponent(Component* component) { components_.push_back(component); }
  /// Marks the scene awake and wakes every component that has not woken yet, in the order they
  /// were added; components added meanwhile wake as they are added.
  void wakeComponents();
  /// Frees destroyed objects, calling onDestroy on their components first.
  void collectGarbage();
  /// Destroys every object: the scene is being unloaded.
  void destroyAll();
  void scheduleDestroy(SceneObject& object, double atTime);
  void runDelayedDestroys(double now);

  std::string name_;
  std::uint64_t serial_;
  bool awake_ = true;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;
  std::vector<std::pair<Ref<SceneObject>, double>> delayedDestroys_;
  bool hasGarbage_ = false;
};

template <class T>
void Scene::collectComponents(std::vector<T*>& out, bool includeInactive) const {
  for (Component* c : components_) {
    if (!c->alive())
      continue;
    auto* t = dynamic_cast<T*>(c);
    if (t && (includeInactive || c->object().activeInHierarchy()))
      out.push_back(t);
  }
}

/// A background scene load. Progress runs 0 to 0.9 while the builder's slices run (one per
/// frame), stays at 0.9 until activation is allowed, then the scene replaces the active one
/// at the end of that frame and progress is 1. Until then the loading scene sleeps: its
/// components neither wake, start nor run routines, so they never meet the old scene.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  SceneManager();
  ~SceneManager();

  /// Registers a scene built by running `slices` in order (a background load runs one per frame).
  void registerScene(std::string name, std::vector<Builder> slices);
  void registerScene(std::string name, Builder build);
  bool hasScene(std::string_view name) const;

  /// Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
  void loadScene(std::string_view name);
  /// Starts a background load; nullptr (and a log line) for an unknown name.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);

  Scene& activeScene() { return *active_; }
  /// Holds the objects kept across scene loads.
  Scene& persistentScene() { return *persistent_; }
  /// Where SceneObject::create puts new objects: the scene a builder is building, else the active
  /// one.
  Scene& creationScene() { return buildTarget_ ? *buildTarget_ : *active_; }

  /// Registers a callback run each time a loaded scene becomes the active one, at the end of
  /// the frame: after the old scene's objects are freed and the new scene is built and awake,
  /// before its components start. Returns an id for removal.
  int addActivationCallback(std::function<void(Scene& activated)> callback);
  void removeActivationCallback(int id);

  /// Components of type T among the objects of the active and the persistent scene.
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    active_->collectComponents(out, includeInactive);
    persistent_->collectComponents(out, includeInactive);
    return out;
  }

 private:
  friend class App;
  /// Stage 8 of the frame: frees destroyed objects, advances the background load, switches scenes.
  void endOfFrame(double now);
  void advanceBackgroundLoad();
  void abandonBackgroundLoad(std::string_view forName);
  /// Frees the active scene and puts `scene` in its place, awake.
  void replaceActive(std::unique_ptr<Scene> scene);
  void notifyActivation();
  const std::vector<Builder>* findBuilder(std::string_view name) const;

  struct ActivationCallback {
    int id;
    std::shared_ptr<std::function<void(Scene&)>> callback;  // shared: stays valid while it runs
  };

  std::map<std::string, std::vector<Builder>, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  Scene* buildTarget_ = nullptr;
  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  std::unique_ptr<Scene> loadingScene_;
  std::size_t nextSlice_ = 0;
  std::vector<ActivationCallback> activationCallbacks_;
  int nextCallbackId_ = 1;
};

}  // namespace engine
