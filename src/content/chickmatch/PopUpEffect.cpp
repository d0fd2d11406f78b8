/*
 * Builds the whole pop-up animation once, on first activation, as a single tween sequence linked
 * to the object. The two scalings run one after the other, while the fades are placed at a fixed
 * time, so all graphics fade together.
 */
#include "content/chickmatch/PopUpEffect.h"

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "tween/SequenceHandle.h"
#include "tween/TweenSystem.h"
#include "widgets/Graphic.h"

#include <vector>

namespace tumble {

namespace {

constexpr float kStartScale = 0.3f;
constexpr float kOvershootScale = 1.15f;
constexpr float kGrowSeconds = 0.18f;
constexpr float kSettleSeconds = 0.1f;

}  // namespace

void PopUpEffect::OnFirstActivation() {
  TweenSystem* tweens = TweenSystem::Of(GetEngine());
  if (tweens == nullptr) return;  // shown still, without the burst
  SceneObject& self = Object();
  self.SetLocalScale(glm::vec3(kStartScale));
  SequenceHandle sequence = tweens->Sequence();
  sequence.Append(tweens->ScaleTo(self, kOvershootScale, kGrowSeconds).SetEase(Ease::OutBack))
      .Append(tweens->ScaleTo(self, 1.0f, kSettleSeconds))
      .LinkTo(Ref<SceneObject>(self));

  std::vector<Graphic*> graphics;
  self.GetComponentsInChildren(graphics);
  for (Graphic* graphic : graphics) {
    // The tween's lambdas outlive this call, so they hold a Ref and check it instead of keeping a
    // raw pointer.
    const Ref<Graphic> target(*graphic);
    // With the default timings, scaling ends at 0.28 s and the fade runs from 0.8 s to 1.15 s.
    sequence.Insert(holdSeconds, tweens->To<float>(
                                     [target]() { return target ? target->Alpha() : 0.0f; },
                                     [target](float alpha) {
                                       if (Graphic* live = target.Get()) live->SetAlpha(alpha);
                                     },
                                     0.0f, fadeSeconds));
  }
}

}  // namespace tumble
