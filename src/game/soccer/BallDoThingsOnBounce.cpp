#include "game/soccer/BallDoThingsOnBounce.h"

#include "game/match/Constants.h"

#include "engine/Engine.h"
#include "engine/RequiredReferences.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "physics/RigidBody.h"
#include "sdk/Haptics.h"

#include <glm/geometric.hpp>

namespace tumble {

void BallDoThingsOnBounce::OnCreation() { myRigidBody = GetComponent<RigidBody>(); }

void BallDoThingsOnBounce::OnEnable() { haptics = Haptics::Of(GetEngine()); }

void BallDoThingsOnBounce::OnFirstActivation() {
  CheckRequiredReferences(*this, "BallDoThingsOnBounce", {{"reflectionEffectPrefab", reflectionEffectPrefab}});
}

void BallDoThingsOnBounce::OnContactBegin(const Contact& contact) {
  Haptics* device = haptics.Get();
  const RigidBody* body = myRigidBody.Get();
  if (device != nullptr && body != nullptr && device->IsSupported()) {
    // Contacts are told after the step, so this is the speed the bounce left the ball with.
    const glm::vec3 velocity = body->Velocity();
    const float speedSquared = glm::dot(velocity, velocity);
    if (speedSquared > kHeavySpeedSquared) {
      device->Impact(HapticImpact::Heavy);
    } else if (speedSquared > kMediumSpeedSquared) {
      device->Impact(HapticImpact::Medium);
    }
  }
  const SceneObject* hit = contact.otherObject;
  // A ball can touch something before its first frame (it is shown mid-frame at kick-off), when the
  // template is not checked yet: hence the test of the pointer here too.
  if (hit == nullptr || !hit->CompareTag(Constants::TagWall) || contact.pointCount < 1 ||
      reflectionEffectPrefab == nullptr) {
    return;
  }
  GetScene().Instantiate(*reflectionEffectPrefab, contact.points[0].position, hit->Rotation());
}

}  // namespace tumble
