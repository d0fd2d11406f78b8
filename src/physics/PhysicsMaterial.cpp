/*
 * Combines two colliders' surface values into one by the higher-ranked of their two modes, whose
 * rank is the enum's declaration order.
 */
#include "physics/PhysicsMaterial.h"

#include <algorithm>

namespace tumble {

float CombineMaterialValues(float a, CombineMode modeA, float b, CombineMode modeB) {
  switch (std::max(modeA, modeB)) {
    case CombineMode::Average: return (a + b) * 0.5f;
    case CombineMode::Minimum: return std::min(a, b);
    case CombineMode::Multiply: return a * b;
    case CombineMode::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

}  // namespace tumble
