// Event<Args...>: a list of listeners that a UI element raises (a button's click, a slider's
// change, a dialog's confirm). Listeners added or removed while it is raised take effect from
// the next raise. Game code gives each listener an owner, so that a scene change cannot leave
// the event calling into freed objects.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine::ui {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener that lives as long as `owner` (a scene object or component): once the
  /// owner is destroyed the listener is never called again, and the next raise drops it. The
  /// id removes it earlier. Game code adds its listeners this way.
  int addListener(const Living& owner, Listener listener) {
    return add(owner.liveness(), std::move(listener));
  }
  /// Adds a listener with no owner, for the UI's own wiring between parts that live and die
  /// together; it must capture nothing that can go before the event does.
  int addListener(Listener listener) { return add(nullptr, std::move(listener)); }
  void removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void removeAllListeners() { listeners_.clear(); }
  /// Listeners added and not removed, those whose owner died since the last raise included.
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  /// Calls every listener whose owner lives, in the order they were added.
  void invoke(Args... args) {
    std::erase_if(listeners_, [](const Entry& e) { return !e.ownerAlive(); });
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
      if (e.ownerAlive())  // an earlier listener may have destroyed this one's owner
        e.listener(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<const Liveness> owner;  ///< null: no owner, always called
    Listener listener;
    bool ownerAlive() const { return !owner || owner->alive; }
  };

  int add(std::shared_ptr<const Liveness> owner, Listener listener) {
    listeners_.push_back({nextId_, std::move(owner), std::move(listener)});
    return nextId_++;
  }

  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine::ui
