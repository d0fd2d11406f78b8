#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace tumble {

class SpriteRenderer;
class TweenSystem;

/// The one-shot flash where the ball hits a wall: `effect1` and `effect2` grow to twice their size over
/// 0.15 s, then `effect2` grows on to three times while its sprite fades to clear white, and the effect's
/// own object goes when that ends, 0.3 s after it came on. Four tweens with the tweening library's
/// default ease.
class WallRefectionEffect : public Component {
public:
  /// The core that pops; required.
  Ref<SceneObject> effect1;
  /// The ring that grows on and fades; required.
  Ref<SceneObject> effect2;
  /// The sprite of `effect2` that fades; required.
  Ref<SpriteRenderer> effect2Sprite;

protected:
  void OnEnable() override;
  void OnFirstActivation() override;

private:
  TweenSystem* tweens = nullptr;  // looked up on enable; none shows the flash still and never ends it
};

}  // namespace tumble
