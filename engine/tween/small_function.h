// SmallFunction<R(Args...)>: a move-only callable that keeps small callables inline, so that
// making a tween with an ordinary lambda does not touch the heap once the pool is warm. Larger
// callables fall back to one heap block.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Wraps a callable behind a byte buffer and a pointer to a table of three functions: call, move
// and destroy. The constructor picks the table for the callable's type, inline or heap, and all
// later work goes through it, so the concrete type is needed only there. A null table pointer
// means empty, and it alone tells whether the buffer holds something to move or destroy.
template <class Signature, std::size_t Bytes = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Bytes>
class SmallFunction<R(Args...), Bytes> {
 public:
  // Must be at least the size of a pointer, because the heap fallback keeps its pointer in the
  // same buffer.
  static constexpr std::size_t INLINE_BYTES = Bytes;

  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  SmallFunction(F&& f) {
    if constexpr (fitsInline<D>()) {
      new (storage_) D(std::forward<F>(f));
      ops_ = &inlineOps<D>;
    } else {
      *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
      ops_ = &heapOps<D>;
    }
  }
  SmallFunction(SmallFunction&& other) noexcept { moveFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      reset();
      moveFrom(other);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // The target must not be empty: the table pointer is used unchecked, so callers test the bool
  // conversion first.
  R operator()(Args... args) { return ops_->call(storage_, std::forward<Args>(args)...); }
  void reset() {
    if (ops_)
      ops_->destroy(storage_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* from, void* to);
    void (*destroy)(void*);
  };

  template <class D>
  static constexpr bool fitsInline() {
    // With 48 bytes and 8-byte pointers, a lambda capturing six pointers fits and one capturing
    // seven goes to the heap. The nothrow condition lets the move operations be noexcept.
    return sizeof(D) <= INLINE_BYTES && alignof(D) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<D>;
  }

  template <class D>
  static constexpr Ops inlineOps{
      [](void* s, Args&&... a) -> R { return (*static_cast<D*>(s))(std::forward<Args>(a)...); },
      [](void* from, void* to) {
        new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* s) { static_cast<D*>(s)->~D(); }};

  template <class D>
  static constexpr Ops heapOps{
      [](void* s, Args&&... a) -> R { return (**static_cast<D**>(s))(std::forward<Args>(a)...); },
      [](void* from, void* to) { *static_cast<D**>(to) = *static_cast<D**>(from); },
      [](void* s) { delete *static_cast<D**>(s); }};

  // Expects this object to be empty. Clearing the source's table afterwards stops its destructor
  // from destroying or deleting what was just handed over.
  void moveFrom(SmallFunction& other) {
    if (other.ops_) {
      other.ops_->move(other.storage_, storage_);
      ops_ = other.ops_;
      other.ops_ = nullptr;
    }
  }

  alignas(std::max_align_t) unsigned char storage_[INLINE_BYTES];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
