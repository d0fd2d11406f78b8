/*
 * Adds up game time and, each time the total passes the interval, plays a random state and starts
 * counting again. The tick relies on first activation having switched the component off when the
 * list is empty, since `count - 1` would wrap around there.
 */
#include "game/fx/AssignRandomAniClip.h"

#include "animation/Animator.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RequiredReferences.h"
#include "engine/Time.h"

#include <algorithm>
#include <cstddef>

namespace tumble {

void AssignRandomAniClip::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "AssignRandomAniClip", {{"animator", animator}})) return;
  if (actionClips.empty()) {
    Log::Error("AssignRandomAniClip on '{}' has no states to pick from; it is switched off", Object().Name());
    SetEnabled(false);
    return;
  }
  interval = 3.0f + 10.0f * GetRandom().Value();
}

void AssignRandomAniClip::OnFrameTick() {
  accTime += GetTime().DeltaTime();
  if (!(accTime > interval)) return;
  accTime = 0.0f;
  // Every name is as likely as any other: r × count, with r = 1 kept on the last name.
  const auto count = actionClips.size();
  // With 4 names, 0.6 gives 2.4 and so index 2, while 1.0 gives 4 and is held to 3.
  const auto index = std::min(static_cast<std::size_t>(GetRandom().Value() * static_cast<float>(count)), count - 1);
  if (Animator* target = animator.Get()) target->Play(actionClips[index], 0, 0.0f);
}

}  // namespace tumble
