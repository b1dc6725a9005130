/*
 * Owns scene objects, frees destroyed ones in batches, and switches scenes at the end of a frame.
 * A Scene owns its objects through objects_, while roots_ and components_ are plain pointers into
 * them that must be pruned before the owners go. SceneManager keeps an active and a persistent
 * scene, plus a sleeping one during a background load. endOfFrame() drives it all: it collects
 * garbage, advances the background load, then performs a requested direct load. While builder
 * slices run, buildTarget_ directs new objects into the scene being built.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {

// --- Scene -----------------------------------------------------------------------------------

namespace {
std::uint64_t nextSceneSerial = 1;
}

Scene::Scene(std::string name) : name_(std::move(name)), serial_(nextSceneSerial++) {}

Scene::~Scene() = default;

SceneObject* Scene::findRoot(std::string_view name) const {
  for (SceneObject* o : roots_) {
    // Destroyed roots stay listed until garbage collection, so a live object with the same name
    // must not be hidden by a dead one.
    if (o->alive() && o->name() == name)
      return o;
  }
  return nullptr;
}

void Scene::adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject* o = object.get();
  o->scene_ = this;
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  objects_.push_back(std::move(object));
}

// Walks the subtree with an explicit stack, moving component registrations as it goes, then
// transfers ownership of the collected objects. It leaves roots_ and the parent links as they are,
// so those are up to the caller.
void Scene::moveSubtreeTo(SceneObject& root, Scene& target) {
  std::unordered_set<const SceneObject*> subtree;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    subtree.insert(o);
    o->scene_ = &target;
    for (auto& c : o->components_) {
      std::erase(components_, c.get());
      target.components_.push_back(c.get());
    }
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
  for (auto& owned : objects_) {
    // Moving an owner out leaves a null slot, which is erased after the loop so that the iteration
    // stays valid.
    if (owned && subtree.count(owned.get()))
      target.objects_.push_back(std::move(owned));
  }
  std::erase(objects_, nullptr);
  // The subtree may contain destroyed objects, and the target only looks for them when its flag is
  // set.
  if (hasGarbage_)
    target.hasGarbage_ = true;
}

void Scene::wakeComponents() {
  awake_ = true;
  // An index loop, because waking a component may add others and reallocate the vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->alive() && !c->awoken_)
      c->wake();
  }
}

void Scene::scheduleDestroy(SceneObject& object, double atTime) {
  // The Ref lets an object that is destroyed earlier by other means drop out of the list without
  // being touched.
  delayedDestroys_.emplace_back(Ref<SceneObject>(&object), atTime);
}

void Scene::runDelayedDestroys(double now) {
  for (auto& [object, due] : delayedDestroys_) {
    if (object.alive() && now >= due)
      object->destroy();
  }
  std::erase_if(delayedDestroys_,
                [now](const auto& entry) { return !entry.first.alive() || now >= entry.second; });
}

void Scene::collectGarbage() {
  // onDestroy may destroy further objects; repeat until the scene is clean.
  while (hasGarbage_) {
    // Cleared before the callbacks run, so that a destroy made in onDestroy can set it again and
    // cause another pass.
    hasGarbage_ = false;
    std::vector<SceneObject*> dead;
    for (auto& o : objects_) {
      if (!o->alive())
        dead.push_back(o.get());
    }
    for (SceneObject* o : dead) {
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        // Components that never woke, such as those of an abandoned background load, get no
        // onDestroy.
        if (o->components_[i]->awoken_)
          o->components_[i]->onDestroy();
      }
    }
    std::unordered_set<const SceneObject*> deadSet(dead.begin(), dead.end());
    for (SceneObject* o : dead) {
      // Only surviving parents need their child lists pruned; a dead parent is freed in the same
      // pass.
      if (o->parent_ && !deadSet.count(o->parent_))
        std::erase(o->parent_->children_, o);
    }
    std::erase_if(roots_, [&](SceneObject* o) { return deadSet.count(o) > 0; });
    std::erase_if(components_, [](Component* c) { return !c->alive(); });
    // Must come last: the steps above still read the dead objects and their components, which this
    // frees.
    std::erase_if(objects_, [&](const auto& o) { return deadSet.count(o.get()) > 0; });
  }
}

void Scene::destroyAll() {
  for (auto& o : objects_)
    o->markDestroyedRecursive();
  hasGarbage_ = !objects_.empty();
  delayedDestroys_.clear();
  collectGarbage();
}

// --- SceneManager ----------------------------------------------------------------------------

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() {
  if (loadingScene_)
    loadingScene_->destroyAll();
}

void SceneManager::registerScene(std::string name, std::vector<Builder> slices) {
  builders_[std::move(name)] = std::move(slices);
}

void SceneManager::registerScene(std::string name, Builder build) {
  registerScene(std::move(name), std::vector<Builder>{std::move(build)});
}

bool SceneManager::hasScene(std::string_view name) const {
  return findBuilder(name) != nullptr;
}

const std::vector<SceneManager::Builder>* SceneManager::findBuilder(std::string_view name) const {
  const auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

void SceneManager::loadScene(std::string_view name) {
  if (!hasScene(name)) {
    log("Scene \"" + std::string(name) + "\" is not registered; load ignored");
    return;
  }
  // Only the name is recorded, so when several loads are requested in one frame the last one wins.
  pendingLoad_ = std::string(name);
  hasPendingLoad_ = true;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  if (!hasScene(name)) {
    log("Scene \"" + std::string(name) + "\" is not registered; load ignored");
    return nullptr;
  }
  abandonBackgroundLoad(name);
  backgroundLoad_ = std::make_shared<SceneLoad>();
  backgroundLoad_->name_ = std::string(name);
  loadingScene_ = std::make_unique<Scene>(std::string(name));
  // Set before any slice runs, so that components built in the background wait for
  // wakeComponents().
  loadingScene_->awake_ = false;
  nextSlice_ = 0;
  return backgroundLoad_;
}

void SceneManager::abandonBackgroundLoad(std::string_view forName) {
  if (!loadingScene_)
    return;
  log("Background load of \"" + backgroundLoad_->name_ + "\" abandoned for \"" +
      std::string(forName) + "\"");
  // A caller may still hold the SceneLoad; it remains readable, but its isDone() stays false.
  loadingScene_->destroyAll();
  loadingScene_.reset();
  backgroundLoad_.reset();
}

void SceneManager::advanceBackgroundLoad() {
  if (!loadingScene_)
    return;
  const auto& slices = *findBuilder(backgroundLoad_->name_);
  if (nextSlice_ < slices.size()) {
    buildTarget_ = loadingScene_.get();
    slices[nextSlice_]();
    buildTarget_ = nullptr;
    ++nextSlice_;
    // With three slices progress reads 0.3, 0.6 and 0.9. The return below puts activation at the
    // end of a later frame, even when it is already allowed.
    backgroundLoad_->progress_ = 0.9f * static_cast<float>(nextSlice_) / slices.size();
    return;
  }
  if (!backgroundLoad_->allowActivation_)
    return;
  backgroundLoad_->progress_ = 1;
  backgroundLoad_->done_ = true;
  // Released before the switch, so that a component waking in the new scene can start another
  // background load without abandoning this one.
  backgroundLoad_.reset();
  // The old scene goes first, so that the new scene's components wake without meeting it.
  replaceActive(std::move(loadingScene_));
  notifyActivation();
}

void SceneManager::replaceActive(std::unique_ptr<Scene> scene) {
  // The old scene is emptied while it is still the active one, so its onDestroy calls see it
  // through activeScene(); the new components wake only after the swap.
  active_->destroyAll();
  active_ = std::move(scene);
  active_->wakeComponents();
}

int SceneManager::addActivationCallback(std::function<void(Scene&)> callback) {
  const int id = nextCallbackId_++;
  activationCallbacks_.push_back(
      {id, std::make_shared<std::function<void(Scene&)>>(std::move(callback))});
  return id;
}

void SceneManager::removeActivationCallback(int id) {
  for (auto& cb : activationCallbacks_) {
    // The slot is emptied rather than erased, which keeps the indices in notifyActivation() valid
    // when a callback removes itself or another.
    if (cb.id == id)
      cb.callback = nullptr;
  }
}

void SceneManager::notifyActivation() {
  // Callbacks may add or remove callbacks; removed ones are cleared, then dropped here.
  const std::size_t n = activationCallbacks_.size();
  // n was taken before the loop, so callbacks added during it first run at the next activation.
  // The local shared_ptr keeps a callback alive while it removes itself.
  for (std::size_t i = 0; i < n; ++i) {
    if (const auto callback = activationCallbacks_[i].callback)
      (*callback)(*active_);
  }
  std::erase_if(activationCallbacks_, [](const ActivationCallback& cb) { return !cb.callback; });
}

void SceneManager::endOfFrame(double now) {
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    // Runs before collection, so that an object whose delay is over is freed in the same frame.
    scene->runDelayedDestroys(now);
    scene->collectGarbage();
  }
  if (loadingScene_)
    loadingScene_->collectGarbage();
  advanceBackgroundLoad();
  if (!hasPendingLoad_)
    return;
  // Cleared first, so that a loadScene() call from a slice or an activation callback stays pending
  // for the end of the next frame.
  hasPendingLoad_ = false;
  abandonBackgroundLoad(pendingLoad_);
  // Unlike a background load, the scene goes in empty and already awake, and the slices then all
  // run in this frame.
  replaceActive(std::make_unique<Scene>(pendingLoad_));
  buildTarget_ = active_.get();
  for (const Builder& slice : *findBuilder(pendingLoad_))
    slice();
  buildTarget_ = nullptr;
  notifyActivation();
}

}  // namespace engine
