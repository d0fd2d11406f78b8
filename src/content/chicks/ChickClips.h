#pragma once

#include "content/chicks/ChickProportions.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tumble {

class AnimationClip;

/// Metres per second of the "Hop" clip's root motion.
inline constexpr float kChickHopSpeed = 2.2f;

/// The chick's keyframed clips, made for one set of proportions. Every clip keys the rotation of all five
/// bones of BuildChickSkeleton and the position of the body and the feet; no key puts a sole below the floor.
///
/// Names and root motion (in the model's frame):
///   "Idle" loop (0.8 s), a breathing bob with a look around, no root motion.
///   "Hop" loop (0.8 s, four hops), kChickHopSpeed forward at a steady rate, the feet paddling in turn.
///   "Fall" loop (0.3 s), a flutter with the feet kicking, no root motion.
/// Idle and Hop are the same length: a blend plays them at one normalised time, so with equal lengths the
/// blend's root motion is exactly its Hop weight times kChickHopSpeed.
struct ChickClips {
  std::vector<std::shared_ptr<const AnimationClip>> all;

  /// The clip called `name`; null with a warning when there is none.
  std::shared_ptr<const AnimationClip> Find(std::string_view name) const;
};

/// Authors every clip above for `proportions`.
ChickClips BuildChickClips(const ChickProportions& proportions);

}  // namespace tumble
