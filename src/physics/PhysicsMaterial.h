#pragma once

namespace tumble {

/// How two colliders' values combine into the value of their contact. When the two ask for different modes,
/// the later one in this list wins: Average, Minimum, Multiply, Maximum.
enum class CombineMode { Average, Minimum, Multiply, Maximum };

/// Surface of a collider.
struct PhysicsMaterial {
  float friction = 0.6f;    ///< Coulomb friction coefficient, ≥ 0
  float bounciness = 0.0f;  ///< restitution: 0 keeps nothing of the approach speed, 1 all of it
  CombineMode frictionCombine = CombineMode::Average;
  CombineMode bounceCombine = CombineMode::Average;
};

/// The combined value of `a` (mode `modeA`) and `b` (mode `modeB`).
float CombineMaterialValues(float a, CombineMode modeA, float b, CombineMode modeB);

}  // namespace tumble
