// Inside the tween facility: the node pool behind the handles, its frame update and the
// timeline walk. Not for the game; include tween.h.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {

class SceneObject;

namespace tween_detail {

enum class NodeKind : std::uint8_t { VALUE, SHAKE, CALLBACK, SEQUENCE };
/// Where a value or shake goes: the setter, or a scene-object property.
enum class Binding : std::uint8_t {
  SETTER,
  LOCAL_POSITION,
  POSITION,
  LOCAL_SCALE,
  LOCAL_ROTATION,
  ROTATION
};

struct Child {
  std::uint32_t index;
  std::uint32_t generation;
  double start;  ///< seconds from the sequence's start
};

struct Node {
  std::uint32_t generation = 1;
  bool inUse = false;
  NodeKind kind = NodeKind::VALUE;
  Binding binding = Binding::SETTER;
  bool playing = false;
  bool started = false;
  bool completed = false;
  bool autoKill = true;
  bool useScaledTime = false;
  bool relative = false;
  bool nested = false;  ///< owned by a sequence, driven by it
  Ease ease = Ease::OUT_QUAD;
  LoopType loopType = LoopType::RESTART;
  int loops = 1;  ///< -1: forever
  int completedLoops = 0;
  int components = 1;
  float duration = 0;
  float delay = 0;
  float timeScale = 1;
  double position = 0;  ///< seconds since the start, delay included
  float from[4] = {};
  float to[4] = {};
  ShakeDef shake;
  std::uint64_t shakeSeed = 0;
  SceneObject* object = nullptr;
  std::shared_ptr<const Liveness> target;
  std::uint64_t scene = 0;  ///< serial of the scene being built or active when it was made
  SmallFunction<void(const float*), 64> setter;  // room for a wrapped SmallFunction
  TweenCallback onComplete;
  TweenCallback onUpdate;
  TweenCallback onLoop;
  TweenCallback onKill;
  std::string id;
  std::vector<Child> children;
  double lastStart = 0;

  bool targetGone() const { return target && !target->alive; }
  double fullDuration() const;
};

/// The one pool. Hooks itself into the current App on first use.
class Pool {
 public:
  static Pool& get();

  /// A fresh node, playing, with the defaults; its index. Answers false with no App.
  bool create(NodeKind kind, std::uint32_t& index);
  /// The live node with this index and generation, or nullptr.
  Node* find(std::uint32_t index, std::uint32_t generation);
  Node& at(std::uint32_t index) { return nodes_[index]; }

  void kill(std::uint32_t index, bool complete);
  void complete(std::uint32_t index);
  void rewind(std::uint32_t index);
  /// Moves a node to `position` (seconds, delay included), forward or backward; `fire` runs
  /// its callbacks (moving backward never does).
  void goTo(std::uint32_t index, double position, bool forward, bool fire);
  /// Runs a callback of a node, guarding the pool against changes made inside it.
  void call(TweenCallback& callback);

  int killWhere(bool complete, std::string_view id, const Liveness* target, bool all);
  /// Kills the top-level animations with no target made for a scene other than `scene` (a
  /// scene serial): their callbacks may hold what that scene freed.
  int killOwnerless(std::uint64_t scene);
  int activeCount() const;
  void setCapacity(int nodes);
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  tween::Defaults& defaults() { return defaults_; }
  void reset();
  /// Called when the App that the pool was hooked into goes.
  void appEnded();

 private:
  struct RootEntry {
    std::uint32_t index;
    std::uint32_t generation;
  };

  bool hook();
  void update();
  template <class Match>
  int killMatching(bool complete, Match match);
  void finish(std::uint32_t index);
  void flushReleased();
  void dropAll();
  static void clearNode(Node& n);
  bool alive(std::uint32_t index, std::uint32_t generation) {
    return find(index, generation) != nullptr;
  }
  void write(Node& n, const float* value);
  void walk(Node& n, std::uint32_t index, double t0, double t1, bool fire);
  void span(std::uint32_t index, double a, double b, bool forward, bool fire);
  void spanSequence(std::uint32_t index, double a, double b, bool forward, bool fire);
  void apply(Node& n, double local, bool forward);
  void startUp(Node& n);

  std::deque<Node> nodes_;  // a deque: growing never moves a node that a callback is using
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> released_;
  std::vector<RootEntry> roots_;
  tween::Defaults defaults_;
  float timeScale_ = 1;
  int depth_ = 0;  // > 0 while updating or inside a callback
  int hookId_ = 0;
  int activationHookId_ = 0;
  bool resetting_ = false;
  bool warnedGrowth_ = false;
};

}  // namespace tween_detail
}  // namespace engine
