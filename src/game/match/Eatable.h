#pragma once

#include "engine/Component.h"

namespace tumble {

struct Template;

/// Something an eater can eat once, such as a chick. It sits on the object that carries the collider the
/// eaters find; eating it destroys that object's parent, the whole thing, unless `AutoDestroy` is off.
class Eatable : public Component {
public:
  /// Effect built where the eatable was eaten, as a root at its world pose; none when null. Owned by the
  /// resource store.
  const Template* VFXOnDead = nullptr;
  /// Whether a meal destroys the parent object (at the end of the frame).
  bool AutoDestroy = true;

  /// Whether an eater may eat it now: alive.
  virtual bool CanEat();
  /// Makes it not alive, builds `VFXOnDead` and, with `AutoDestroy`, destroys the parent object. Eaters
  /// call it only after `CanEat` said yes.
  virtual void Eat();
  /// Makes it edible again.
  void Revive() { alive = true; }

private:
  bool alive = true;
};

}  // namespace tumble
