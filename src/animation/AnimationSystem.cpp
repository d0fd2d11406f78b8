/*
 * Keeps a list of enabled animators and updates them in passes, one update mode per pass: the
 * physics step and the animate phase both go through Run. Each animator holds a pointer back to
 * this system, which is cleared when either side lets go. A removal during a pass only blanks its
 * slot, and Run drops the blanks once its loop is over.
 */
#include "animation/AnimationSystem.h"

#include "engine/Engine.h"

#include <algorithm>

namespace tumble {

AnimationSystem::AnimationSystem(Engine& owner) : engine(owner) { owner.AddSystem(*this); }

AnimationSystem::~AnimationSystem() {
  engine.RemoveSystem(*this);
  // Animators that outlive the system (the engine tears the scene down later) must not reach it.
  for (Animator* animator : animators) {
    if (animator != nullptr) animator->system = nullptr;
  }
}

AnimationSystem* AnimationSystem::Of(Engine& engine) { return engine.FindSystem<AnimationSystem>(); }

std::size_t AnimationSystem::AnimatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators.begin(), animators.end(),
                                                [](const Animator* animator) { return animator != nullptr; }));
}

void AnimationSystem::Add(Animator& animator) {
  // A second entry would update the same animator twice in a pass.
  if (std::find(animators.begin(), animators.end(), &animator) == animators.end()) animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  const auto found = std::find(animators.begin(), animators.end(), &animator);
  if (found == animators.end()) return;
  animator.system = nullptr;
  // Erasing in mid-pass would shift later animators under Run's index: with i at 1, the one in
  // slot 2 would move to slot 1 and be skipped.
  if (running) {
    *found = nullptr;
    hasGaps = true;
  } else {
    animators.erase(found);
  }
}

void AnimationSystem::Run(Animator::UpdateMode mode, float deltaTime) {
  running = true;
  seenThisPass = !posesSeen || posesSeen();
  // Indexing up to a fixed count survives a push_back from inside Update, which may reallocate the
  // vector.
  const std::size_t count = animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators[i];
    if (animator != nullptr && animator->GetUpdateMode() == mode && animator->IsActiveAndEnabled()) {
      animator->Update(deltaTime);
    }
  }
  running = false;
  seenThisPass = true;
  if (hasGaps) {
    std::erase(animators, nullptr);
    hasGaps = false;
  }
}

void AnimationSystem::PhysicsStep(float step) { Run(Animator::UpdateMode::AnimatePhysics, step); }

void AnimationSystem::Animate(float deltaTime) { Run(Animator::UpdateMode::Normal, deltaTime); }

}  // namespace tumble
