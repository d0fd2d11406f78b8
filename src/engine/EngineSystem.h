#pragma once

#include "engine/Ref.h"

namespace tumble {

/// A layer that runs at fixed points of the engine's frame (physics, animation, tweens, rendering). The
/// engine calls systems in the order they were added; it owns none of them. A system goes before the scene
/// it serves is torn down, so a component keeps the one it found at enable as a `Ref`, which reads empty
/// once the system is gone.
class EngineSystem : public Referable {
public:
  ~EngineSystem() override = default;
  /// After the components' physics ticks of one fixed step of `step` seconds.
  virtual void PhysicsStep(float /*step*/) {}
  /// After routines, before late ticks: animators and tweens advance by `deltaTime` game seconds.
  virtual void Animate(float /*deltaTime*/) {}
  /// After late ticks, before any system renders: a system may put what is drawn in place for the frame.
  virtual void BeforeRender() {}
  /// After late ticks.
  virtual void Render() {}
  /// After every system rendered: undoes what BeforeRender did, before the frame ends.
  virtual void AfterRender() {}
  /// Before the objects of the current scene are destroyed for a scene load.
  virtual void SceneUnloading() {}
  /// After a scene load built the new scene's objects and ran their creation hooks, before its first frame.
  virtual void SceneLoaded() {}
};

}  // namespace tumble
