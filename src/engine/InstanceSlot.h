#pragma once

#include "engine/Ref.h"

namespace tumble {

/// Storage behind a component type's static `Instance`: the newest registered instance wins, and the slot
/// reads as empty once that instance is destroyed (an older one does not come back).
template <class T>
class InstanceSlot {
public:
  void Set(T& instance) { current = Ref<T>(instance); }
  T* Get() const { return current.Get(); }

private:
  Ref<T> current;
};

}  // namespace tumble
