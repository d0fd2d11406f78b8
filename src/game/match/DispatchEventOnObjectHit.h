#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "physics/Contact.h"

#include <functional>

namespace tumble {

/// Reports when one chosen object touches this one: a solid contact or a trigger overlap begins with a
/// party whose parent is `TargetObject` (the target's collider sits on a child of it).
class DispatchEventOnObjectHit : public Component, public ContactListener {
public:
  /// The one object whose touch is reported.
  Ref<SceneObject> TargetObject;
  /// Called on each touch by `TargetObject`; a single callback, replaced on assignment. Unset: nothing.
  std::function<void()> TargetObjectHit;

  void OnContactBegin(const Contact& contact) override;
  void OnTriggerBegin(Collider& trigger, Collider& other) override;

private:
  void Touched(const SceneObject& party);
};

}  // namespace tumble
