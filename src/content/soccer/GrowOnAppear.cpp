/*
 * Plays a two-step scale tween, growing past full size and settling back, when its object is first
 * activated.
 */
#include "content/soccer/GrowOnAppear.h"

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "tween/Ease.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenSystem.h"

namespace tumble {

namespace {

// With the default 0.45 seconds, growing to 1.15 takes 0.315 and settling to 1 the other 0.135.
constexpr float kOvershoot = 1.15f;
constexpr float kGrowShare = 0.7f;  // of `seconds`: the rest settles back from the overshoot

}  // namespace

void GrowOnAppear::OnFirstActivation() {
  TweenSystem* tweens = TweenSystem::Of(GetEngine());
  if (tweens == nullptr) return;
  SceneObject& self = Object();
  self.SetLocalScale(glm::vec3(startScale));
  tweens->Sequence()
      .Append(tweens->ScaleTo(self, kOvershoot, kGrowShare * seconds).SetEase(Ease::OutQuad))
      .Append(tweens->ScaleTo(self, 1.0f, (1.0f - kGrowShare) * seconds))
      .LinkTo(Ref<SceneObject>(self));
}

}  // namespace tumble
