#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tumble {

template <class Signature, std::size_t kCapacity = 48>
class SmallFunction;

/// A move-only callable kept inside the object, never on the heap: tween getters, setters and callbacks
/// live in pooled records that are reused without allocating. A callable larger than `kCapacity` bytes is
/// refused at compile time; capture a pointer or a Ref instead of big values.
template <class R, class... Args, std::size_t kCapacity>
class SmallFunction<R(Args...), kCapacity> {
public:
  SmallFunction() = default;
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, SmallFunction> && std::is_invocable_r_v<R, F&, Args...>)
  SmallFunction(F&& callable) {  // NOLINT: implicit, like std::function
    using Stored = std::remove_cvref_t<F>;
    static_assert(sizeof(Stored) <= kCapacity, "callable too large for a tween: capture less");
    static_assert(alignof(Stored) <= alignof(std::max_align_t), "callable over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<Stored>, "callable must move without throwing");
    new (storage) Stored(std::forward<F>(callable));
    invoke = [](void* self, Args... args) -> R {
      return (*static_cast<Stored*>(self))(std::forward<Args>(args)...);
    };
    manage = [](void* self, void* from) noexcept {
      if (from != nullptr) {
        new (self) Stored(std::move(*static_cast<Stored*>(from)));
        static_cast<Stored*>(from)->~Stored();
      } else {
        static_cast<Stored*>(self)->~Stored();
      }
    };
  }
  SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return invoke != nullptr; }
  /// Calls the callable; it must be set.
  R operator()(Args... args) {
    assert(invoke != nullptr);
    return invoke(storage, std::forward<Args>(args)...);
  }
  /// Destroys the callable; the function reads as empty afterwards.
  void Reset() {
    if (manage != nullptr) manage(storage, nullptr);
    invoke = nullptr;
    manage = nullptr;
  }

private:
  void MoveFrom(SmallFunction& other) noexcept {
    if (other.manage == nullptr) return;
    other.manage(storage, other.storage);
    invoke = std::exchange(other.invoke, nullptr);
    manage = std::exchange(other.manage, nullptr);
  }

  alignas(std::max_align_t) unsigned char storage[kCapacity]{};
  R (*invoke)(void*, Args...) = nullptr;
  void (*manage)(void*, void*) noexcept = nullptr;  // from: move into self; nullptr: destroy self
};

}  // namespace tumble
