#include "game/movers/FollowTarget.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace tumble {

void FollowTarget::OnCreation() {
  if (Target) return;
  // The designer's wording for a follower left without its target.
  Log::Error("Link target to FollowTarget script");
  SetEnabled(false);
}

void FollowTarget::OnFrameTick() {
  if (const SceneObject* target = Target.Get()) Object().SetPosition(target->Position());
}

}  // namespace tumble
