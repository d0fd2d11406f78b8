#pragma once

#include "engine/HandlePool.h"

#include <cstdint>
#include <type_traits>

namespace tumble {

/// Base of everything a `Ref` can point at (scene objects, components and engine systems). Each instance
/// owns a slot in a process-wide handle pool; the slot's generation changes when the instance dies, so old
/// handles read as empty instead of dangling.
class Referable {
public:
  Referable();
  virtual ~Referable();
  Referable(const Referable&) = delete;
  Referable& operator=(const Referable&) = delete;

  std::uint32_t HandleSlot() const { return handleSlot; }
  std::uint32_t HandleGeneration() const { return handleGeneration; }

  /// The live instance behind (slot, generation), or nullptr once it has died.
  static Referable* Resolve(std::uint32_t slot, std::uint32_t generation) {
    Referable* const* target = liveInstances.Resolve(slot, generation);
    return target != nullptr ? *target : nullptr;
  }

private:
  // Single-threaded by design: every scene object and component lives on the main thread. Made at compile
  // time, so it is there for instances made before main; resolved inline, for a handle is read many times
  // a frame for each character.
  static constinit HandlePool<Referable*> liveInstances;

  std::uint32_t handleSlot = 0;
  std::uint32_t handleGeneration = 0;  // never 0 for a live instance
};

/// A non-owning handle that reads as empty once its target has been destroyed.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target != nullptr) {
      slot = target->HandleSlot();
      generation = target->HandleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  /// The target, or nullptr when empty or destroyed.
  T* Get() const {
    if (generation == 0) return nullptr;
    return static_cast<T*>(Referable::Resolve(slot, generation));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { generation = 0; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0: empty
};

}  // namespace tumble
