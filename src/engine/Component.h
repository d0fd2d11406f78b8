#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>

namespace tumble {

class Engine;
class Input;
class Random;
class Scene;
class SceneObject;
class Time;

/// A behaviour attached to a scene object, which owns it. The scene calls the hooks below in the order of
/// the frame; a component only ticks once its first activation has run, and only while it is enabled and
/// its object is active in the hierarchy.
///
/// Lifecycle, per component:
/// - `OnCreation` once, when its object is first active in the hierarchy (at once for a component added
///   at run time; at the end of a build for a scene or template being built, so designer fields are set).
/// - `OnEnable` each time it becomes enabled and active; `OnDisable` each time it stops being so.
/// - `OnFirstActivation` once, before its first tick of any kind.
/// - `OnPhysicsTick` per fixed step, `OnFrameTick` per frame, `OnLateTick` after all frame ticks.
/// - `OnDestroy` at the end of the frame in which it (or its object) was destroyed, if it was created.
class Component : public Referable {
public:
  Component() = default;
  ~Component() override = default;

  /// The object this component is attached to; valid for the component's whole life.
  SceneObject& Object() const { return *object; }
  Scene& GetScene() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled; }
  /// Enabling and disabling run `OnEnable` / `OnDisable`; routines keep running either way.
  void SetEnabled(bool value);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// True from `Destroy` until the end of the frame, when the component goes away.
  bool IsDestroying() const { return destroying; }
  /// Removes this component at the end of the frame.
  void Destroy();

  /// Starts `routine` and runs its first step now. Refused, with a warning, while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  /// Stops a routine of this scene; a stale handle is ignored.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  template <class T>
  T* GetComponent() const;

protected:
  virtual void OnCreation() {}
  virtual void OnEnable() {}
  virtual void OnFirstActivation() {}
  virtual void OnPhysicsTick() {}
  virtual void OnFrameTick() {}
  virtual void OnLateTick() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  /// Engine services for this component's scene.
  const Time& GetTime() const;
  Input& GetInput() const;
  Random& GetRandom() const;

private:
  friend class Scene;
  friend class SceneObject;
  friend class RoutineScheduler;

  SceneObject* object = nullptr;
  bool enabled = true;
  bool created = false;            // OnCreation has run
  bool enableNotified = false;     // OnEnable ran and OnDisable has not yet
  bool firstActivated = false;     // OnFirstActivation has run
  bool awaitingFirstActivation = false;
  bool pendingCreation = false;    // added during an open build
  bool destroying = false;
  std::int32_t tickIndex = -1;     // slot in the scene's tick list
  std::uint32_t runningRoutines = 0;
};

}  // namespace tumble

// Component's templates need the whole object; SceneObject.h defines them.
#include "engine/SceneObject.h"
