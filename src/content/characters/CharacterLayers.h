#pragma once

namespace tumble {

class PhysicsWorld;

/// Keeps the characters' capsules (Constants::LayerAnimation) and muscles (Constants::LayerRagdoll) from
/// meeting: capsules push capsules and limbs hit limbs, but no character's limbs snag on another's capsule.
/// Every scene with characters calls it once.
void SetUpCharacterLayers(PhysicsWorld& world);

}  // namespace tumble
