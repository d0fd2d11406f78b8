#pragma once

#include "puppet/Muscle.h"
#include "puppet/Puppet.h"
#include "physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tumble::test {

/// Every muscle of `puppet` finite (pose and velocity) and with its shape's centre above the floor (y = 0);
/// the first one that is not is reported as a test failure.
inline bool MusclesSane(const Puppet& puppet) {
  for (const Muscle* muscle : puppet.Muscles()) {
    const glm::vec3 p = muscle->Object().Position();
    const glm::vec3 v = muscle->Body().Velocity();
    if (!std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z) || p.y < 0.0f) {
      ADD_FAILURE() << muscle->Object().Name() << " at " << p.x << ", " << p.y << ", " << p.z;
      return false;
    }
  }
  return true;
}

}  // namespace tumble::test
