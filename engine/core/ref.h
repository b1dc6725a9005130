// Ref<T>: a weak handle to a scene object or component. alive() turns false the moment the
// target is destroyed (not when it is freed at the end of the frame), and stays false.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

/// Shared between a target and its handles; the target clears `alive` on destroy().
struct Liveness {
  bool alive = true;
};

/// Base of everything a Ref can point to.
class Living {
 public:
  Living() : life_(std::make_shared<Liveness>()) {}
  Living(const Living&) = delete;
  Living& operator=(const Living&) = delete;
  virtual ~Living() { life_->alive = false; }

  /// False from the moment destroy() is called.
  bool alive() const { return life_->alive; }
  const std::shared_ptr<Liveness>& liveness() const { return life_; }

 protected:
  void markDead() { life_->alive = false; }

 private:
  std::shared_ptr<Liveness> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target)
      life_ = target->liveness();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : target_(other.target_), life_(other.life_) {}

  bool alive() const { return life_ && life_->alive; }
  explicit operator bool() const { return alive(); }
  /// The target while it is alive, else nullptr.
  T* get() const { return alive() ? target_ : nullptr; }
  T* operator->() const {
    assert(alive() && "Ref used after its target was destroyed");
    return target_;
  }
  T& operator*() const { return *operator->(); }
  /// Same target (alive or not).
  bool operator==(const Ref& o) const { return target_ == o.target_; }
  bool operator==(const T* o) const { return target_ == o; }
  void reset() {
    target_ = nullptr;
    life_.reset();
  }

 private:
  template <class U>
  friend class Ref;
  T* target_ = nullptr;
  std::shared_ptr<const Liveness> life_;
};

}  // namespace engine
