/*
 * Carries scene objects and their components from creation to the freeing of their memory. A new
 * component goes from Attached to Awaken, at once or when the outermost build closes, then waits
 * in awaitingStart until RunFirstActivations enters it in the tick lists that RunTicks walks.
 * Destruction takes two steps: QueueDestroy marks and lists, FinishFrame runs the last hooks and
 * frees. Hooks may call back into the scene, so lists are swapped out or walked by index, and
 * flags are set before the hook they stand for runs.
 */
#include "engine/Scene.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cassert>

namespace tumble {

namespace {

void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.Children()) CollectSubtree(*child, out);
}

// A hook that throws is logged and the frame goes on: no exception leaves the frame loop.
template <auto Hook>
void Call(Component& component, const char* hookName) {
  try {
    (component.*Hook)();
  } catch (const std::exception& error) {
    Log::Error("{} of a component on '{}' threw: {}", hookName, component.Object().Name(), error.what());
  } catch (...) {
    Log::Error("{} of a component on '{}' threw", hookName, component.Object().Name());
  }
}

template <class Match>
SceneObject* FindDepthFirst(SceneObject& at, const Match& match) {
  // An object inactive in the hierarchy has no active descendant, so the whole subtree can be
  // skipped.
  if (!at.ActiveInHierarchy()) return nullptr;
  if (match(at)) return &at;
  for (SceneObject* child : at.Children()) {
    if (SceneObject* found = FindDepthFirst(*child, match)) return found;
  }
  return nullptr;
}

void CollectWithTag(SceneObject& at, std::string_view tag, std::vector<SceneObject*>& out) {
  if (!at.ActiveInHierarchy()) return;
  if (at.CompareTag(tag)) out.push_back(&at);
  for (SceneObject* child : at.Children()) CollectWithTag(*child, tag, out);
}

}  // namespace

Scene::Scene(Engine& owner) : engine(owner), routines(owner.GetTime()) {
  // Room for the destructions of a busy frame from the start: a chick eaten in steady play queues its
  // destruction without reaching the heap (the lists swap with their batches, so all four need it).
  objectsToDestroy.reserve(kDestroyRoom);
  componentsToDestroy.reserve(kDestroyRoom);
  objectBatch.reserve(kDestroyRoom);
  componentBatch.reserve(kDestroyRoom);
  freedObjects.reserve(kDestroyRoom);
}

Scene::~Scene() {
  // Without the flag, Unload takes the kept roots too. It runs in the destructor's body because
  // the hooks it calls need the scene's members alive.
  for (SceneObject* root : roots) root->keepAcrossLoads = false;
  Unload("");
}

SceneObject& Scene::CreateObject(std::string objectName, SceneObject* parent) {
  objects.push_back(std::make_unique<SceneObject>(*this, std::move(objectName)));
  SceneObject& object = *objects.back();
  object.ownerIndex = objects.size() - 1;
  if (parent != nullptr) {
    object.parent = parent;
    parent->children.push_back(&object);
    object.activeInHierarchy = parent->activeInHierarchy;
  } else {
    roots.push_back(&object);
  }
  return object;
}

SceneObject& Scene::Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation) {
  // The build closes when this function returns, after the root has its pose and the template has
  // added its parts, so OnCreation finds a finished object.
  Build build(*this);
  SceneObject& root = CreateObject(source.name);
  root.SetLocalPose(position, rotation);
  root.SetLocalScale(source.scale);
  if (source.build) source.build(root);
  return root;
}

SceneObject& Scene::Instantiate(const Template& source, SceneObject* parent) {
  Build build(*this);
  SceneObject& root = CreateObject(source.name, parent);
  root.SetLocalPose(source.position, source.rotation);
  root.SetLocalScale(source.scale);
  if (source.build) source.build(root);
  return root;
}

void Scene::EndBuild() {
  // A template built inside another's build function only lowers the count, from 2 to 1, and
  // leaves the hooks to the outer close.
  if (--buildDepth > 0) return;
  // Hooks may add components (awakened at once now that the build is closed) but never to this list.
  std::vector<Component*> batch;
  batch.swap(awaitingCreation);
  for (Component* component : batch) {
    if (component == nullptr) continue;  // destroyed meanwhile
    // Cleared one at a time: if a hook earlier in the batch toggles objects, ActiveChanged still
    // skips the components whose turn is to come, and the order holds.
    component->pendingCreation = false;
    Awaken(*component);
  }
}

// Without a slash the name is sought at any depth; with one, the first part must name a root and
// FindChild follows the rest. For "a/b", first is "a" and "b" goes to FindChild. A root that fails
// is passed over, as another may bear the same name.
SceneObject* Scene::FindObject(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  for (SceneObject* root : roots) {
    if (slash != std::string_view::npos) {
      if (!root->ActiveInHierarchy() || root->Name() != first) continue;
      SceneObject* found = root->FindChild(nameOrPath.substr(slash + 1));
      if (found != nullptr && found->ActiveInHierarchy()) return found;
      continue;
    }
    if (SceneObject* found = FindDepthFirst(*root, [&](const SceneObject& o) { return o.Name() == nameOrPath; })) {
      return found;
    }
  }
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (SceneObject* root : roots) {
    if (SceneObject* found = FindDepthFirst(*root, [&](const SceneObject& o) { return o.CompareTag(tag); })) {
      return found;
    }
  }
  return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
  out.clear();
  for (SceneObject* root : roots) CollectWithTag(*root, tag, out);
}

void Scene::KeepAcrossLoads(SceneObject& root) {
  if (root.parent != nullptr) {
    Log::Warning("Only root objects can be kept across scene loads; '{}' has a parent", root.Name());
    return;
  }
  root.keepAcrossLoads = true;
}

// Lifecycle --------------------------------------------------------------------------------------------

void Scene::Attached(Component& component) {
  if (buildDepth > 0) {
    component.pendingCreation = true;
    awaitingCreation.push_back(&component);
    return;
  }
  Awaken(component);
}

// Brings a component as far as its state allows; repeated calls do no harm, since created and
// enableNotified keep a hook from running twice. On an inactive object nothing happens, so
// OnCreation waits until the object becomes active. A disabled component on an active object gets
// OnCreation but not OnEnable.
void Scene::Awaken(Component& component) {
  const SceneObject& object = *component.object;
  if (component.destroying || !object.activeInHierarchy) return;
  if (!component.created) {
    // Set before the call: a hook that toggles its own object comes back here through
    // ActiveChanged and must not run OnCreation again.
    component.created = true;
    Call<&Component::OnCreation>(component, "OnCreation");
  }
  // OnCreation may have disabled the component or hidden its object.
  if (!component.enabled || component.enableNotified || component.destroying || !object.activeInHierarchy) return;
  component.enableNotified = true;
  Call<&Component::OnEnable>(component, "OnEnable");
  // A component disabled and enabled again before its first activation is still in awaitingStart
  // and must not be listed twice.
  if (!component.firstActivated && !component.awaitingFirstActivation) {
    component.awaitingFirstActivation = true;
    awaitingStart.push_back(&component);
  }
}

void Scene::Quiet(Component& component) {
  if (!component.enableNotified) return;
  component.enableNotified = false;
  Call<&Component::OnDisable>(component, "OnDisable");
}

void Scene::ActiveChanged(SceneObject& root) {
  // First settle every flag of the subtree, then run the hooks, each against the state at its own time:
  // a hook that toggles objects again is then seen by the hooks that follow.
  if (activityScratch.size() <= activityDepth) activityScratch.emplace_back();
  std::vector<SceneObject*>& changed = activityScratch[activityDepth++];
  changed.clear();
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{activityDepth};
  const auto settle = [&changed](auto& self, SceneObject& object, bool parentActive) -> void {
    const bool active = parentActive && object.activeSelf;
    // Where the state stays the same, nothing below changes either: when a parent wakes, a child
    // with activeSelf false stays inactive and its subtree is not visited.
    if (active == object.activeInHierarchy) return;
    object.activeInHierarchy = active;
    changed.push_back(&object);
    for (SceneObject* child : object.children) self(self, *child, active);
  };
  settle(settle, root, root.parent == nullptr || root.parent->activeInHierarchy);

  for (SceneObject* object : changed) {
    // Walked by index, with the size read anew each time, because a hook may attach components and
    // so move the array.
    for (std::size_t i = 0; i < object->components.size(); ++i) {
      Component& component = *object->components[i];
      if (component.pendingCreation) continue;  // the build's close awakens it
      if (object->activeInHierarchy) {
        Awaken(component);
      } else {
        Quiet(component);
        routines.StopAll(component);
      }
    }
  }
}

void Scene::RunFirstActivations() {
  while (!awaitingStart.empty()) {
    // Components enabled by this batch's hooks gather in the emptied awaitingStart and get their
    // turn in the next round of the same pass.
    startBatch.swap(awaitingStart);
    for (Component* component : startBatch) {
      component->awaitingFirstActivation = false;
      if (component->firstActivated || component->destroying || !component->IsActiveAndEnabled()) continue;
      component->firstActivated = true;
      for (std::size_t phase = 0; phase < Component::kTickPhases; ++phase) {
        // One bit per phase: a tickPhases of 3, binary 11, enters the component in the lists of
        // phases 0 and 1.
        if ((component->tickPhases & (1u << phase)) == 0) continue;
        component->tickIndex[phase] = static_cast<std::int32_t>(ticking[phase].members.size());
        ticking[phase].members.push_back(component);
      }
      Call<&Component::OnFirstActivation>(*component, "OnFirstActivation");
    }
    startBatch.clear();
  }
}

template <auto Hook>
void Scene::RunTicks(Component::TickPhase phase, const char* hookName) {
  const std::vector<Component*>& members = ticking[phase].members;
  const std::size_t count = members.size();  // components started during the phase wait for the next one
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = members[i];
    // The destroying flag is set when destruction is queued, so a component destroyed earlier in
    // the phase gets no further tick although it still exists.
    if (component == nullptr || component->destroying) continue;
    // Between hooks a started component has had OnEnable and not OnDisable exactly while it is active and
    // enabled: the flag on the component answers without reading its object.
    assert(component->enableNotified == component->IsActiveAndEnabled());
    if (component->enableNotified) Call<Hook>(*component, hookName);
  }
}

void Scene::RunPhysicsTicks() { RunTicks<&Component::OnPhysicsTick>(Component::kPhysicsPhase, "OnPhysicsTick"); }
void Scene::RunFrameTicks() { RunTicks<&Component::OnFrameTick>(Component::kFramePhase, "OnFrameTick"); }
void Scene::RunLateTicks() { RunTicks<&Component::OnLateTick>(Component::kLatePhase, "OnLateTick"); }

// Destruction -----------------------------------------------------------------------------------------

void Scene::QueueDestroy(SceneObject& object) {
  if (object.destroying) return;
  // Marking the subtree at once ends its ticks for the rest of the frame and turns a later Destroy
  // of a descendant into a no-op. One queue entry, for the top object, is enough.
  const auto mark = [](auto& self, SceneObject& member) -> void {
    member.destroying = true;
    for (auto& component : member.components) component->destroying = true;
    for (SceneObject* child : member.children) self(self, *child);
  };
  mark(mark, object);
  objectsToDestroy.emplace_back(object);
}

void Scene::QueueDestroy(Component& component) {
  if (component.destroying) return;
  component.destroying = true;
  componentsToDestroy.emplace_back(component);
}

void Scene::FinishFrame() {
  // OnDestroy hooks may destroy more; keep going until nothing is queued.
  while (!componentsToDestroy.empty() || !objectsToDestroy.empty()) {
    // The swap leaves an empty list for hooks to queue into while the batch is walked; the next
    // round takes what they add.
    componentBatch.swap(componentsToDestroy);
    for (const Ref<Component>& ref : componentBatch) {
      if (Component* component = ref.Get(); component != nullptr && !component->object->freed) {
        DestroyComponentNow(*component);
      }
    }
    componentBatch.clear();
    objectBatch.swap(objectsToDestroy);
    for (const Ref<SceneObject>& ref : objectBatch) {
      // An object queued by itself and then moved under another queued one may already have gone
      // with that one's subtree.
      if (SceneObject* object = ref.Get(); object != nullptr && !object->freed) DestroyObjectNow(*object);
    }
    objectBatch.clear();
  }
  // Each freed object takes the last one's place: the others are not read, as thousands would be by
  // closing up the list.
  for (SceneObject* object : freedObjects) {
    // With five objects, freeing place 1 moves the one from place 4 there and sets its ownerIndex
    // to 1. If that one was freed too, its own turn finds the right place. The pop then deletes
    // the freed object, now last.
    const std::size_t place = object->ownerIndex;
    std::swap(objects[place], objects.back());
    objects[place]->ownerIndex = place;
    objects.pop_back();
  }
  freedObjects.clear();
  for (std::size_t phase = 0; phase < Component::kTickPhases; ++phase) {
    TickList& list = ticking[phase];
    if (list.firstGap == TickList::kNoGap) continue;
    // The members before the first gap keep their places, and so their indices.
    const auto from = list.members.begin() + static_cast<std::ptrdiff_t>(list.firstGap);
    // The rest keep their order: A, null, B, null, C with firstGap 1 becomes A, B, C, and the loop
    // below gives B index 1 and C index 2.
    list.members.erase(std::remove(from, list.members.end(), nullptr), list.members.end());
    for (std::size_t i = list.firstGap; i < list.members.size(); ++i) {
      list.members[i]->tickIndex[phase] = static_cast<std::int32_t>(i);
    }
    list.firstGap = TickList::kNoGap;
  }
}

// Works in passes over the subtree, so that its OnDisable hooks run before the first OnDestroy and
// both still find the components in place. The objects stay in memory until the end of
// FinishFrame, since entries of the batch may still point at them.
void Scene::DestroyObjectNow(SceneObject& object) {
  // Hooks only queue further destructions, so this scratch list is never in use twice.
  std::vector<SceneObject*>& subtree = destroyScratch;
  subtree.clear();
  CollectSubtree(object, subtree);
  for (SceneObject* member : subtree) {
    for (auto& component : member->components) routines.StopAll(*component);
  }
  for (SceneObject* member : subtree) {
    for (std::size_t i = 0; i < member->components.size(); ++i) Quiet(*member->components[i]);
  }
  for (SceneObject* member : subtree) {
    for (std::size_t i = 0; i < member->components.size(); ++i) {
      Component& component = *member->components[i];
      // A component whose object was never active got no OnCreation, so it gets no OnDestroy
      // either.
      if (component.created) Call<&Component::OnDestroy>(component, "OnDestroy");
    }
  }
  DetachFromParent(object);
  for (SceneObject* member : subtree) {
    for (auto& component : member->components) {
      routines.StopAll(*component);  // in case a hook started one
      Forget(*component);
    }
    member->components.clear();
    member->children.clear();
    member->freed = true;
    freedObjects.push_back(member);
  }
  subtree.clear();
}

void Scene::DestroyComponentNow(Component& component) {
  routines.StopAll(component);
  Quiet(component);
  if (component.created) Call<&Component::OnDestroy>(component, "OnDestroy");
  routines.StopAll(component);
  Forget(component);
  SceneObject& object = *component.object;
  ++object.componentsVersion;
  // The erase deletes the component, so it comes last, after Forget has removed the scene's
  // pointers to it.
  std::erase_if(object.components, [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Scene::Forget(Component& component) {
  for (std::size_t phase = 0; phase < Component::kTickPhases; ++phase) {
    std::int32_t& index = component.tickIndex[phase];
    if (index < 0) continue;
    TickList& list = ticking[phase];
    // Emptied rather than erased, so the tickIndex of the others stays right until FinishFrame
    // closes up the list. Since kNoGap is the largest size_t, the first gap always replaces it;
    // after a gap at 7, one at 3 lowers firstGap to 3.
    list.members[static_cast<std::size_t>(index)] = nullptr;
    list.firstGap = std::min(list.firstGap, static_cast<std::size_t>(index));
    index = -1;
  }
  if (component.awaitingFirstActivation) std::erase(awaitingStart, &component);
  std::replace(awaitingCreation.begin(), awaitingCreation.end(), &component, static_cast<Component*>(nullptr));
}

// Leaves the object in neither a child list nor roots: SetParent then inserts it in its new list,
// while DestroyObjectNow leaves it out.
void Scene::DetachFromParent(SceneObject& object) {
  auto& siblings = object.parent != nullptr ? object.parent->children : roots;
  std::erase(siblings, &object);
  object.parent = nullptr;
}

void Scene::Unload(std::string nextName) {
  // QueueDestroy only marks and lists, so roots does not change while it is walked. The name
  // changes last, so OnDestroy hooks still see the old one.
  for (SceneObject* root : roots) {
    if (!root->keepAcrossLoads) QueueDestroy(*root);
  }
  FinishFrame();
  name = std::move(nextName);
}

}  // namespace tumble
