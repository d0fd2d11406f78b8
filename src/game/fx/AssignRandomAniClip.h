#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace tumble {

class Animator;

/// Plays a state picked at random from `actionClips` on `animator`, from its start, every `interval`
/// seconds; the interval is drawn once, 3 to 13 s. For crowds and props that fidget.
class AssignRandomAniClip : public Component {
public:
  /// Names of the animator's states to pick from; at least one is needed (checked at first activation).
  std::vector<std::string> actionClips;
  /// The animator that plays them; required.
  Ref<Animator> animator;
  /// Seconds between picks; drawn at first activation.
  float interval = 3.0f;

protected:
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  float accTime = 0.0f;  // game seconds since the last pick
};

}  // namespace tumble
