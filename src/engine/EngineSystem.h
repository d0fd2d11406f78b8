#pragma once

namespace tumble {

/// A layer that runs at fixed points of the engine's frame (physics, animation, tweens, rendering). The
/// engine calls systems in the order they were added; it owns none of them.
class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  /// After the components' physics ticks of one fixed step of `step` seconds.
  virtual void PhysicsStep(float /*step*/) {}
  /// After routines, before late ticks: animators and tweens advance by `deltaTime` game seconds.
  virtual void Animate(float /*deltaTime*/) {}
  /// After late ticks.
  virtual void Render() {}
  /// Before the objects of the current scene are destroyed for a scene load.
  virtual void SceneUnloading() {}
};

}  // namespace tumble
