#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class Movement;

/// The base of components that drive one mover: the mover and an on/off switch.
class Controller : public Component {
public:
  /// Stops the mover driven so far (even when it is `movement` again), then drives `movement`.
  virtual void SetMovement(Movement* movement);
  void Activate() { active = true; }
  void DeActivate() { active = false; }
  Movement* GetMovement() const { return me.Get(); }

protected:
  Ref<Movement> me;
  bool active = true;
};

}  // namespace tumble
