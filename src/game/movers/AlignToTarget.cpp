/*
 * Writes the identity rotation to its object while a target is set.
 */
#include "game/movers/AlignToTarget.h"

#include "engine/SceneObject.h"

namespace tumble {

void AlignToTarget::OnFrameTick() {
  if (TargetTransform) Object().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace tumble
