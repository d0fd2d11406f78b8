#pragma once

#include "render/TrailRenderer.h"

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class RigidBody;

/// On a character: a trail from its hips (the body the ragdoll hangs from) that is laid only while they
/// move faster than `MinSpeed`: a streak behind a dash or a body flung by the bull, nothing behind a walk
/// or a run. The hips exist once the rig has built its puppet, so the trail is added at first activation.
class StreakWhenFast : public Component {
public:
  /// How the streak looks; read at first activation.
  TrailSettings Streak;
  /// Metres per second.
  float MinSpeed = 6.5f;

  /// The streak once made, or nullptr.
  TrailRenderer* Trail() const { return trail.Get(); }

protected:
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  Ref<TrailRenderer> trail;
  Ref<RigidBody> hips;
};

}  // namespace tumble
