#pragma once

#include "content/characters/HumanoidProportions.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tumble {

class AnimationClip;

/// The humanoid's keyframed clips, made for one set of proportions (strides fit the legs, the pelvis track
/// fits its height). Every clip keys all eleven bones of BuildHumanoidSkeleton, and the pelvis position.
///
/// Names and root motion (metres and degrees per second, in the model's frame):
///   "Idle" loop, breathing sway, no root motion.
///   "Walk" loop, 1.4 m/s forward.        "Run" loop, 3.5 m/s forward.
///   "StrafeLeft" / "StrafeRight" loop, 1.2 m/s toward -x / +x.
///   "TurnLeft" / "TurnRight" loop, in place, -90 / +90 degrees per second of yaw.
///   "Jump" once (0.7 s), "Fall" loop with the arms up, "Land" once (0.35 s squash); the body moves them.
///   "Victory" loop cheering, "Defeat" loop slumped, "CustomAction" once (a 1 s wave).
///   "Esc_Slide_All" once: the action dash and slide, 3 m forward in 0.6 s.
///   "GetUpFront" / "GetUpBack" once (1.2 s): from lying face down / face up to standing; the pelvis rises
///   from the floor through hands and knees / sitting, the object itself does not move.
struct HumanoidClips {
  std::vector<std::shared_ptr<const AnimationClip>> all;

  /// The clip called `name`; null with a warning when there is none.
  std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
};

/// Authors every clip above for `proportions`.
HumanoidClips BuildHumanoidClips(const HumanoidProportions& proportions);

}  // namespace tumble
