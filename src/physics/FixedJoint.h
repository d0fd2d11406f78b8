#pragma once

#include "physics/Joint.h"

namespace tumble {

/// Holds its body at the pose it had, relative to the connected body (or the world), when it was made.
class FixedJoint : public Joint {
private:
  void Build(JointNative& made) override;
  void Apply(JointNative& made) override;
};

}  // namespace tumble
