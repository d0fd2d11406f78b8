#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

#include <array>
#include <cstdint>
#include <concepts>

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
/// A tick phase visits only the components whose class overrides its hook: most components tick in one phase
/// or none, and a match has thousands of them.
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

  enum TickPhase : std::uint8_t { kPhysicsPhase, kFramePhase, kLatePhase, kTickPhases };

  /// The phases whose hook T's class (or one between it and Component) overrides, as bits. `&T::OnFrameTick`
  /// names Component's own hook when no class overrode it; an override is protected or private in its class,
  /// which cannot be named from here, and that fails the test too: it counts as an override.
  template <class T>
  static constexpr std::uint8_t TickPhasesOf() {
    using Hook = void (Component::*)();
    const bool physics = !requires { { &T::OnPhysicsTick } -> std::same_as<Hook>; };
    const bool frame = !requires { { &T::OnFrameTick } -> std::same_as<Hook>; };
    const bool late = !requires { { &T::OnLateTick } -> std::same_as<Hook>; };
    return static_cast<std::uint8_t>((physics ? 1u << kPhysicsPhase : 0u) | (frame ? 1u << kFramePhase : 0u) |
                                     (late ? 1u << kLatePhase : 0u));
  }

  SceneObject* object = nullptr;
  bool enabled = true;
  bool created = false;            // OnCreation has run
  bool enableNotified = false;     // OnEnable ran and OnDisable has not yet
  bool firstActivated = false;     // OnFirstActivation has run
  bool awaitingFirstActivation = false;
  bool pendingCreation = false;    // added during an open build
  bool destroying = false;
  std::uint8_t tickPhases = (1u << kTickPhases) - 1;  // the phases it ticks in, as bits (AddComponent narrows them)
  std::array<std::int32_t, kTickPhases> tickIndex{-1, -1, -1};  // slot in each phase's list, or -1
  std::uint32_t runningRoutines = 0;
};

}  // namespace tumble

// Component's templates need the whole object; SceneObject.h defines them.
#include "engine/SceneObject.h"
