#include "physics/FixedJoint.h"

#include "physics/BulletWorld.h"

namespace tumble {

void FixedJoint::Build(JointNative& made) {
  // The connected side is body A throughout the layer: angles read as the own body relative to it.
  made.constraint = std::make_unique<btFixedConstraint>(*made.connected, *made.own, made.frameInConnected,
                                                          made.frameInOwn);
}

void FixedJoint::Apply(JointNative&) {}

}  // namespace tumble
