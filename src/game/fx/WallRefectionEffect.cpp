/*
 * Plays a two-step flash by queuing all of its tweens at first activation. Delays equal to the
 * first step's length put the fade and the second growth after the pop. OnEnable has to have found
 * the tween system by then.
 */
#include "game/fx/WallRefectionEffect.h"

#include "engine/RequiredReferences.h"
#include "engine/SceneObject.h"
#include "render/SpriteRenderer.h"
#include "tween/TweenSystem.h"

#include <glm/vec4.hpp>

namespace tumble {

namespace {

constexpr float kStepSeconds = 0.15f;
constexpr float kPoppedScale = 2.0f;
constexpr float kSpreadScale = 3.0f;

}  // namespace

void WallRefectionEffect::OnEnable() { tweens = TweenSystem::Of(GetEngine()); }

void WallRefectionEffect::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "WallRefectionEffect",
                               {{"effect1", effect1}, {"effect2", effect2}, {"effect2Sprite", effect2Sprite}})) {
    return;
  }
  if (tweens == nullptr) return;
  tweens->ScaleTo(*effect1, kPoppedScale, kStepSeconds);
  tweens->ScaleTo(*effect2, kPoppedScale, kStepSeconds);
  // The closures copy a Ref and look it up at each call, so a tween that outlasts the sprite does
  // not touch a dead object.
  const Ref<SpriteRenderer> sprite = effect2Sprite;
  tweens
      ->To(
          [sprite] {
            const SpriteRenderer* live = sprite.Get();
            return live != nullptr ? live->Colour() : glm::vec4(1.0f);
          },
          [sprite](const glm::vec4& value) {
            if (SpriteRenderer* live = sprite.Get()) live->SetColour(value);
          },
          glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), kStepSeconds)
      .SetDelay(kStepSeconds)
      .LinkTo(&effect2Sprite->Object());
  const Ref<SceneObject> self = &Object();
  // Starts at 0.15 s and ends at 0.30 s, together with the fade, so destroying the object here
  // cuts nothing short.
  tweens->ScaleTo(*effect2, kSpreadScale, kStepSeconds).SetDelay(kStepSeconds).OnComplete([self] {
    if (SceneObject* live = self.Get()) live->Destroy();
  });
}

}  // namespace tumble
