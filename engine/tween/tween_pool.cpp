// The node pool: creation, lookup, kill, the per-frame update and the hook into the App.
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <limits>

#include "engine/core/app.h"
#include "engine/core/log.h"

namespace engine::tween_detail {
namespace {

// Keeps the animations in reusable slots and advances them once per frame. create() hooks into the
// current App if needed, takes a free slot and lists it as a root; update() and the kill functions
// walk that list. Killing makes handles stale at once, but the slot is cleared and freed only when
// depth_ is back to 0, so nothing is reused while a callback or a walk is under way. Since
// callbacks may kill the animation being handled, code looks it up again by index and generation
// after running them.
constexpr int DEFAULT_CAPACITY = 200;

// Lives inside the App's stage callback: when the App goes, so do its animations.
struct AppHook {
  ~AppHook() { Pool::get().appEnded(); }
};

}  // namespace

double Node::fullDuration() const {
  if (loops < 0)
    return std::numeric_limits<double>::infinity();
  // The delay counts once, the duration per loop: delay 1, duration 2 and 3 loops give 7.
  return delay + static_cast<double>(duration) * loops;
}

Pool& Pool::get() {
  static Pool pool;
  return pool;
}

bool Pool::hook() {
  if (hookId_)
    return true;
  App* app = App::current();
  if (!app)
    return false;
  if (nodes_.empty())
    setCapacity(DEFAULT_CAPACITY);
  auto guard = std::make_shared<AppHook>();
  hookId_ = app->addStageCallback(Stage::TWEENS, [guard] { Pool::get().update(); });
  activationHookId_ = app->scenes().addActivationCallback(
      [](Scene& activated) { Pool::get().killOwnerless(activated.serial()); });
  return true;
}

void Pool::appEnded() {
  // With the ids at 0, the next create() hooks into whichever App is current then.
  hookId_ = 0;
  activationHookId_ = 0;
  if (!resetting_)
    dropAll();
}

void Pool::dropAll() {
  roots_.clear();
  free_.clear();
  released_.clear();
  // Filling from the back leaves index 0 on top of the free stack. Nodes are cleared directly, so
  // no onKill callback runs.
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    clearNode(nodes_[i]);
    free_.push_back(static_cast<std::uint32_t>(i));
  }
}

void Pool::clearNode(Node& n) {
  const std::uint32_t generation = n.generation + 1;
  std::vector<Child> children = std::move(n.children);
  std::string id = std::move(n.id);
  n = Node();
  // Keep the buffers: a warm pool makes new animations without touching the heap.
  children.clear();
  id.clear();
  n.children = std::move(children);
  n.id = std::move(id);
  // Generation 0 marks a handle that is never valid, so a wrapped counter skips to 1.
  n.generation = generation == 0 ? 1 : generation;
}

bool Pool::create(NodeKind kind, std::uint32_t& index) {
  if (!hook()) {
    log("tween: no App is running; the animation was not made");
    return false;
  }
  // Killed slots are reclaimed first, so the pool grows only when they do not suffice.
  flushReleased();
  if (free_.empty()) {
    if (!warnedGrowth_) {
      log("tween: more animations than the capacity of " + std::to_string(nodes_.size()) +
          "; growing the pool (raise setCapacity)");
      warnedGrowth_ = true;
    }
    setCapacity(static_cast<int>(nodes_.size()) * 2);
  }
  index = free_.back();
  free_.pop_back();
  Node& n = nodes_[index];
  n.inUse = true;
  n.kind = kind;
  n.playing = true;
  n.ease = kind == NodeKind::SEQUENCE ? Ease::LINEAR : defaults_.ease;
  n.autoKill = defaults_.autoKill;
  n.useScaledTime = defaults_.useScaledTime;
  // Remembered so that killOwnerless() can tell which scene an animation without a target came
  // from.
  n.scene = App::current()->scenes().creationScene().serial();
  roots_.push_back({index, n.generation});
  return true;
}

Node* Pool::find(std::uint32_t index, std::uint32_t generation) {
  if (generation == 0 || index >= nodes_.size())
    return nullptr;
  Node& n = nodes_[index];
  return n.inUse && n.generation == generation ? &n : nullptr;
}

void Pool::call(TweenCallback& callback) {
  if (!callback)
    return;
  ++depth_;
  callback();
  --depth_;
}

void Pool::kill(std::uint32_t index, bool complete) {
  Node& n = nodes_[index];
  if (!n.inUse)
    return;
  // Completing runs callbacks that may kill this node; comparing generations afterwards prevents a
  // second kill and a second onKill.
  const std::uint32_t generation = n.generation;
  if (complete && n.loops >= 0)
    goTo(index, n.fullDuration(), true, true);
  if (!find(index, generation))
    return;  // a callback killed it already
  // Stale for every handle from here on. The slot waits until no callback is running, so a
  // callback that is running is never overwritten by an animation made inside it.
  TweenCallback onKill = std::move(n.onKill);
  n.inUse = false;
  ++n.generation;
  released_.push_back(index);
  // Each child's kill ends in flushReleased(). Without the raised depth, that would clear this
  // node, already in released_, while its children are being walked.
  ++depth_;
  for (const Child& c : n.children) {
    if (find(c.index, c.generation))
      kill(c.index, false);
  }
  call(onKill);
  --depth_;
  flushReleased();
}

void Pool::flushReleased() {
  if (depth_ > 0)
    return;
  for (std::uint32_t index : released_) {
    clearNode(nodes_[index]);
    free_.push_back(index);
  }
  released_.clear();
}

void Pool::complete(std::uint32_t index) {
  Node& n = nodes_[index];
  if (n.loops < 0) {
    log("tween: complete() ignores an animation that loops forever");
    return;
  }
  const std::uint32_t generation = n.generation;
  goTo(index, n.fullDuration(), true, true);
  // The completion callback may have killed the animation, so it is finished only if it is still
  // the same one.
  if (find(index, generation))
    finish(index);
}

void Pool::finish(std::uint32_t index) {
  Node& n = nodes_[index];
  n.playing = false;
  if (n.autoKill && !n.nested)
    kill(index, false);
}

void Pool::rewind(std::uint32_t index) {
  Node& n = nodes_[index];
  // The flags are reset after the move, which leaves the animation paused at the start and ready
  // for play().
  goTo(index, 0, false, false);
  n.playing = false;
  n.completed = false;
  n.completedLoops = 0;
}

void Pool::update() {
  const Time& clock = engine::time();
  // Fixed before the loop, so animations made by callbacks during this pass wait for the next
  // frame.
  const std::size_t count = roots_.size();
  ++depth_;
  for (std::size_t i = 0; i < count; ++i) {
    // Copied, not referenced, because a callback that makes an animation can grow roots_ and move
    // its entries.
    const RootEntry entry = roots_[i];
    Node* n = find(entry.index, entry.generation);
    if (!n || n->nested || !n->playing || n->completed)
      continue;
    if (n->targetGone()) {
      kill(entry.index, false);  // safe mode: the object went, the animation goes quietly
      continue;
    }
    const float dt = (n->useScaledTime ? clock.deltaTime() : clock.unscaledDeltaTime()) *
                     timeScale_ * n->timeScale;
    // A stopped clock leaves started animations alone, but a new one still gets its first step,
    // even of length 0.
    if (dt <= 0 && n->started)
      continue;
    goTo(entry.index, n->position + dt, true, true);
    if (find(entry.index, entry.generation) && n->completed)
      finish(entry.index);
  }
  --depth_;
  // Removal waits until the walk is over, so that indices stay valid during it.
  std::erase_if(roots_, [this](const RootEntry& e) {
    const Node* n = find(e.index, e.generation);
    return !n || n->nested;
  });
  flushReleased();
}

template <class Match>
int Pool::killMatching(bool complete, Match match) {
  int killed = 0;
  ++depth_;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    const RootEntry entry = roots_[i];
    Node* n = find(entry.index, entry.generation);
    if (!n || n->nested || !match(*n))
      continue;
    kill(entry.index, complete);
    ++killed;
  }
  --depth_;
  flushReleased();
  return killed;
}

int Pool::killWhere(bool complete, std::string_view id, const Liveness* target, bool all) {
  return killMatching(complete, [&](const Node& n) {
    // `all` wins over the target, and the target over the id. An empty id matches nothing, so
    // animations without an id are not killed by it.
    return all || (target ? n.target.get() == target : !id.empty() && n.id == id);
  });
}

int Pool::killOwnerless(std::uint64_t scene) {
  return killMatching(false, [scene](const Node& n) { return !n.target && n.scene != scene; });
}

int Pool::activeCount() const {
  int count = 0;
  for (const RootEntry& e : roots_) {
    const Node& n = nodes_[e.index];
    // Roots killed or nested since the last update are still listed, so they are filtered out
    // here: five entries with one killed and one nested count as 3.
    count += n.inUse && n.generation == e.generation && !n.nested;
  }
  return count;
}

void Pool::setCapacity(int capacity) {
  const auto old = nodes_.size();
  if (capacity <= static_cast<int>(old))
    return;
  nodes_.resize(static_cast<std::size_t>(capacity));
  // The free list is a stack: the new slots go beneath the old ones, lowest index on top.
  std::vector<std::uint32_t> free;
  free.reserve(nodes_.size());
  // Growing from 2 to 4 with no free slot pushes 3, then 2, so the next animation gets slot 2.
  for (std::size_t i = nodes_.size(); i-- > old;)
    free.push_back(static_cast<std::uint32_t>(i));
  free.insert(free.end(), free_.begin(), free_.end());
  free_ = std::move(free);
  released_.reserve(nodes_.size());
  roots_.reserve(nodes_.size());
}

void Pool::reset() {
  // Removing the stage callback can destroy the guard and call appEnded(); the flag keeps that
  // from dropping the nodes early, as dropAll() follows below.
  resetting_ = true;
  if (hookId_ && App::current()) {
    App::current()->removeStageCallback(hookId_);
    App::current()->scenes().removeActivationCallback(activationHookId_);
  }
  hookId_ = 0;
  activationHookId_ = 0;
  resetting_ = false;
  dropAll();
  defaults_ = tween::Defaults();
  timeScale_ = 1;
  depth_ = 0;
  warnedGrowth_ = false;
}

}  // namespace engine::tween_detail
