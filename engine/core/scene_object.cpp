/*
 * Builds and edits a tree of named nodes whose transforms are stored relative to the parent. World
 * values are computed on demand by walking parent links up to the root, so moving a parent needs
 * no update of its descendants. Each node sits in exactly one sibling list, its parent's children
 * or its scene's roots, and the parent link must agree with that list. Destruction marks a subtree
 * dead at once and leaves the freeing to the scene.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::create(std::string name, SceneObject* parent) {
  // A given parent decides the scene; only a parentless object goes to the creation scene.
  Scene& scene = parent ? parent->scene() : app().scenes().creationScene();
  std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), scene));
  SceneObject& result = *object;
  scene.adopt(std::move(object), parent);
  return result;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->active_)
      return false;
  }
  return true;
}

// The object is linked and registered before any wake, so a component waking here already has its
// owner. While the scene is not yet awake, the component is only registered.
void SceneObject::attachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_->registerComponent(&c);
  if (scene_->isAwake())
    c.wake();
}

// --- Hierarchy -------------------------------------------------------------------------------

SceneObject* SceneObject::child(int index) const {
  if (index < 0 || index >= childCount())
    return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

namespace {
// Picks the list that holds the object now, so callers that reparent must call it before changing
// the parent link.
std::vector<SceneObject*>& siblingsOf(SceneObject& o, std::vector<SceneObject*>& roots) {
  return o.parent() ? const_cast<std::vector<SceneObject*>&>(o.parent()->children()) : roots;
}
}  // namespace

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

// The index counts positions after the object has been taken out: in A, B, C, moving A to 2 gives
// B, C, A. Out-of-range values are clamped to the ends.
void SceneObject::setSiblingIndex(int index) {
  auto& list = siblingsOf(*this, scene_->roots_);
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void SceneObject::setAsLastSibling() {
  // Far beyond any real list size, so the clamp turns it into the end position.
  setSiblingIndex(static_cast<int>(1u << 30));
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (SceneObject* c : children_) {
    if (c->name_ == name)
      return c;
  }
  return nullptr;
}

// Consumes one name per turn: "Panel/Title" looks up Panel here, then Title beneath it. An empty
// path yields this object, and a missing step ends the loop with nullptr.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    current = current->findChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

bool SceneObject::isSelfOrAncestorOf(const SceneObject& other) const {
  for (const SceneObject* p = &other; p; p = p->parent_) {
    if (p == this)
      return true;
  }
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_)
    return;
  // A cycle would make every walk along parent links, such as position() or activeInHierarchy(),
  // run forever.
  if (parent && isSelfOrAncestorOf(*parent)) {
    log("SceneObject \"" + name_ + "\" cannot become a child of \"" + parent->name_ +
        "\": that would make it its own ancestor; the hierarchy is left unchanged");
    return;
  }
  // World values are read while the old parent is still linked; afterwards they would come out
  // relative to the new one.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();

  std::erase(siblingsOf(*this, scene_->roots_), this);
  // The old scene is remembered because the move can change scene_, and the wake check compares
  // the two. With a null parent the object stays in its scene and joins the roots.
  Scene* const from = scene_;
  if (parent && &parent->scene() != scene_)
    scene_->moveSubtreeTo(*this, parent->scene());
  parent_ = parent;
  (parent ? parent->children_ : scene_->roots_).push_back(this);
  wakeIfMovedOutOfLoading(*from);

  if (worldPositionStays) {
    // The new parent is already linked, so setPosition() converts into its space.
    setPosition(worldPosition);
    const Quat parentRotation = parent ? parent->rotation() : Quat{};
    localEuler_ = (parentRotation.inverse() * worldRotation).toEuler();
    const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // Divides per axis: world scale 2 under a parent of scale 4 gives local 0.5. A zero parent
    // scale gives 0 rather than a division by zero.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
  }
}

// --- Transform -------------------------------------------------------------------------------

Mat4 SceneObject::worldMatrix() const {
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 SceneObject::position() const {
  return parent_ ? parent_->worldMatrix().transformPoint(localPosition_) : localPosition_;
}

void SceneObject::setPosition(Vec3 world) {
  // Inverts the parent's matrix: under an unrotated parent at x = 10 with scale 2, world x = 14
  // becomes local x = 2.
  localPosition_ = parent_ ? parent_->worldMatrix().affineInverse().transformPoint(world) : world;
}

Quat SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void SceneObject::setEulerAngles(Vec3 worldDegrees) {
  const Quat world = Quat::fromEuler(worldDegrees);
  localEuler_ = parent_ ? (parent_->rotation().inverse() * world).toEuler() : worldDegrees;
}

Vec3 SceneObject::lossyScale() const {
  if (!parent_)
    return localScale_;
  const Vec3 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

// --- Lifetime --------------------------------------------------------------------------------

void SceneObject::markDestroyedRecursive() {
  // A dead object ends the recursion, so destroying twice does not mark its components again.
  if (!alive())
    return;
  markDead();
  for (auto& c : components_)
    c->markDestroyed();
  for (SceneObject* c : children_)
    c->markDestroyedRecursive();
}

void SceneObject::destroy() {
  markDestroyedRecursive();
  scene_->hasGarbage_ = true;
}

void SceneObject::destroy(double seconds) {
  if (seconds <= 0) {
    destroy();
    return;
  }
  // Stores an absolute time on the scaled clock, so a time scale of 0 holds the countdown.
  scene_->scheduleDestroy(*this, app().time().time() + seconds);
}

void SceneObject::dontDestroyOnLoad() {
  // Climbs to the root because a scene change applies to a whole tree; moving only this node would
  // split it from its parent.
  SceneObject* root = this;
  while (root->parent_)
    root = root->parent_;
  Scene& persistent = app().scenes().persistentScene();
  if (root->scene_ == &persistent)
    return;
  Scene& from = *root->scene_;
  std::erase(from.roots_, root);
  from.moveSubtreeTo(*root, persistent);
  persistent.roots_.push_back(root);
  root->wakeIfMovedOutOfLoading(from);
}

void SceneObject::wakeIfMovedOutOfLoading(const Scene& from) {
  // An object taken out of a scene that is still loading joins a live scene: it wakes now.
  if (!from.isAwake() && scene_->isAwake())
    scene_->wakeComponents();
}

}  // namespace engine
