#pragma once

#include "engine/Ref.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {

class Engine;

/// The live scene: owns every scene object, runs the component lifecycle and the routines, and applies
/// destruction at the end of the frame. Changes made during a tick (new components, destroys, activation)
/// are safe: a tick phase visits only the components that had started when it began, and nothing is freed
/// before the frame ends.
class Scene {
public:
  explicit Scene(Engine& owner);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return engine; }
  /// Name of the scene that was loaded last ("" before any).
  const std::string& Name() const { return name; }

  /// A new empty object, last child of `parent` (or last root). Active, at the parent's origin.
  SceneObject& CreateObject(std::string objectName, SceneObject* parent = nullptr);
  /// Builds `source` as a new root at a world pose; creation hooks run for all of it before returning.
  SceneObject& Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation);
  /// Builds `source` as the last child of `parent` (or a root), at the template's pose relative to it.
  SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);

  /// While a build is open, creation hooks of new components wait; the outermost close runs them, in the
  /// order the components were added. Scene loads and template instantiation open one.
  class Build {
  public:
    explicit Build(Scene& target) : scene(target) { ++scene.buildDepth; }
    ~Build() { scene.EndBuild(); }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;

  private:
    Scene& scene;
  };

  std::span<SceneObject* const> Roots() const { return roots; }
  std::size_t ObjectCount() const { return objects.size(); }
  /// The first active object with this name, depth-first over the roots; "a/b" names a path from a root.
  SceneObject* FindObject(std::string_view nameOrPath) const;
  /// The first active object with this tag, depth-first over the roots.
  SceneObject* FindWithTag(std::string_view tag) const;
  /// Every active object with this tag, depth-first; `out` is cleared first.
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  /// The first T depth-first over the roots; inactive objects are skipped unless `includeInactive`.
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  /// Every T depth-first over the roots, into `out` (cleared first; it allocates only to grow).
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const;

  /// Keeps a root object (and its subtree) when another scene is loaded.
  void KeepAcrossLoads(SceneObject& root);

  RoutineScheduler& Routines() { return routines; }

  // The frame's phases, called by the engine in frame order.
  void RunFirstActivations();
  void RunPhysicsTicks();
  void RunFrameTicks();
  void ResumeRoutines() { routines.ResumeDue(); }
  void RunLateTicks();
  /// Applies the destructions queued during the frame.
  void FinishFrame();
  /// Destroys every object not kept across loads (hooks included) and takes the new scene's name.
  void Unload(std::string nextName);

private:
  friend class SceneObject;
  friend class Component;

  void EndBuild();
  void Attached(Component& component);
  void Awaken(Component& component);
  void Quiet(Component& component);
  void ActiveChanged(SceneObject& root);
  void QueueDestroy(SceneObject& object);
  void QueueDestroy(Component& component);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void Forget(Component& component);
  void DetachFromParent(SceneObject& object);
  template <auto Hook>
  void RunTicks(Component::TickPhase phase, const char* hookName);

  Engine& engine;
  std::string name;
  std::vector<std::unique_ptr<SceneObject>> objects;  // every object, in no order (each knows its place)
  std::vector<SceneObject*> roots;                     // top-level objects, in order
  /// A phase's started components, in start order; nullptr where one went away.
  struct TickList {
    static constexpr std::size_t kNoGap = static_cast<std::size_t>(-1);
    std::vector<Component*> members;
    std::size_t firstGap = kNoGap;  // the lowest place emptied since the list was last closed up
  };
  std::array<TickList, Component::kTickPhases> ticking;
  std::vector<Component*> awaitingStart;  // enabled since the last first-activation pass
  std::vector<Component*> startBatch;     // scratch for that pass, kept for its capacity
  std::vector<Component*> awaitingCreation;  // added during an open build
  int buildDepth = 0;
  static constexpr std::size_t kDestroyRoom = 64;  // destructions queued in one frame before the lists grow
  std::vector<Ref<SceneObject>> objectsToDestroy;
  std::vector<Ref<Component>> componentsToDestroy;
  std::vector<Ref<SceneObject>> objectBatch;      // scratch of FinishFrame, kept for its capacity
  std::vector<Ref<Component>> componentBatch;     // likewise
  std::vector<SceneObject*> destroyScratch;       // the subtree being destroyed
  std::vector<SceneObject*> freedObjects;         // destroyed this frame, freed at its end
  // Objects whose activity changed, one list per nested change (a hook may toggle objects again while
  // an outer list is in use); a deque, so that adding a level moves none in use.
  std::deque<std::vector<SceneObject*>> activityScratch;
  std::size_t activityDepth = 0;
  RoutineScheduler routines;
};

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
  for (const SceneObject* root : roots) {
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void Scene::FindComponents(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  for (const SceneObject* root : roots) root->CollectInChildren(out, includeInactive);
}

}  // namespace tumble
