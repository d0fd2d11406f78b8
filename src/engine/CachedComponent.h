#pragma once

#include "engine/SceneObject.h"

#include <cstdint>

namespace tumble {

/// The first component of type T on one object (T may be an interface a component implements), looked for
/// again only when the object's components change: a search casts every component, and some lookups happen
/// many times a frame. Taking a component off changes the version, so one kept is alive when it is read;
/// one on its way out is not found any more, as SceneObject::GetComponent would not find it.
template <class T>
class CachedComponent {
public:
  T* Get(const SceneObject& object) const {
    if (version != object.ComponentsVersion() || (owner != nullptr && owner->IsDestroying())) {
      found = object.GetComponent<T>(owner);
      version = object.ComponentsVersion();
    }
    return found;
  }

private:
  mutable T* found = nullptr;
  mutable const Component* owner = nullptr;  // the component `found` is, for its destroying flag
  mutable std::uint32_t version = 0;  // an object's version before its first component
};

}  // namespace tumble
