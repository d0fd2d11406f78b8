#pragma once

#include "animation/Animator.h"

#include "engine/EngineSystem.h"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace tumble {

class Engine;

/// Runs the engine's enabled animators: Normal ones in the animate phase by the frame's game time,
/// AnimatePhysics ones after the components' physics ticks of each fixed step. Animators run in the order
/// they were enabled; one enabled during a pass waits for the next. Nothing here allocates per frame.
class AnimationSystem : public EngineSystem {
public:
  /// Adds itself to `engine`'s systems; remove it (or destroy it) before the engine goes.
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  /// The animation system of `engine`, or nullptr when it has none.
  static AnimationSystem* Of(Engine& engine);

  /// Enabled animators.
  std::size_t AnimatorCount() const;

  /// Asked once per pass: whether anything looks at the bones' poses (a renderer that draws them). While
  /// it answers false, animators that cull their transforms (Animator::CullingMode::CullUpdateTransforms)
  /// keep their times, transitions and root motion but neither sample nor write their bones. Unset: the
  /// poses are always looked at.
  void SetPosesSeen(std::function<bool()> query) { posesSeen = std::move(query); }
  /// The answer of this pass (true outside one).
  bool PosesSeen() const { return seenThisPass; }

  void PhysicsStep(float step) override;
  void Animate(float deltaTime) override;

private:
  friend class Animator;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Run(Animator::UpdateMode mode, float deltaTime);

  Engine& engine;
  std::vector<Animator*> animators;  // enable order; nullptr where one left during a pass
  bool running = false;
  bool hasGaps = false;
  std::function<bool()> posesSeen;
  bool seenThisPass = true;
};

}  // namespace tumble
