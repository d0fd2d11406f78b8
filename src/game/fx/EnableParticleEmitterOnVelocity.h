#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class ParticleSystem;
class RigidBody;

/// Plays `particle` while the body on its own object moves faster than 10 m/s and stops it otherwise,
/// checked each frame: a ball that passes the speed starts its sparks in that same frame.
class EnableParticleEmitterOnVelocity : public Component {
public:
  /// The emitter it switches; required.
  Ref<ParticleSystem> particle;

protected:
  void OnCreation() override;
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  /// Squared speed above which it plays: (10 m/s)².
  static constexpr float kSquaredSpeed = 100.0f;

  Ref<RigidBody> myRigidBody;  // found on its own object at creation; required
};

}  // namespace tumble
