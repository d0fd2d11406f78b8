/*
 * Forwards a component's requests to the scene and engine reached through its object. That pointer
 * starts null, so a derived class's constructor must not rely on these calls.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace tumble {

Scene& Component::GetScene() const { return object->GetScene(); }

Engine& Component::GetEngine() const { return object->GetScene().GetEngine(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  // The flag changes before the scene is told, so a hook that asks Enabled() reads the new value.
  enabled = value;
  Scene& scene = GetScene();
  if (value) {
    // During an open build only the flag is recorded; creation and enabling wait for the build's
    // end.
    if (!pendingCreation) scene.Awaken(*this);
  } else {
    scene.Quiet(*this);
  }
}

bool Component::IsActiveAndEnabled() const { return enabled && object->ActiveInHierarchy(); }

void Component::Destroy() { GetScene().QueueDestroy(*this); }

RoutineHandle Component::StartRoutine(Routine routine) { return GetScene().Routines().Start(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetScene().Routines().StopAll(*this); }

bool Component::IsRunning(RoutineHandle handle) const { return GetScene().Routines().IsRunning(handle); }

const Time& Component::GetTime() const { return GetEngine().GetTime(); }

Input& Component::GetInput() const { return GetEngine().GetInput(); }

Random& Component::GetRandom() const { return GetEngine().GetRandom(); }

}  // namespace tumble
