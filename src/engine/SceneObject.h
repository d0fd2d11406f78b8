#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumble {

class Scene;

/// A node of the scene: name, tag, layer, active flag, an ordered list of children, a transform and the
/// components attached to it. The scene owns every object; an object owns its components.
///
/// Transforms use the world's left-handed axes (x right, y up, z forward). Local values are relative to the
/// parent; world values are derived and cached until the object or an ancestor moves.
class SceneObject final : public Referable {
public:
  SceneObject(Scene& owner, std::string objectName);
  ~SceneObject() override;

  Scene& GetScene() const { return *scene; }

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  /// Layer number 0–31 (physics and queries filter by it).
  int Layer() const { return layer; }
  /// Values outside 0–31 are refused with an error.
  void SetLayer(int value);

  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf; }
  /// Active itself and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  /// Shows or hides this subtree: components get enable/disable, and routines of components whose
  /// object turns inactive are stopped.
  void SetActive(bool value);

  SceneObject* Parent() const { return parent; }
  /// Moves this object under `newParent` (nullptr: to the scene root), appended as the last child. With
  /// `keepWorldPose` the world pose stays and the local one is recomputed; otherwise the local pose stays.
  void SetParent(SceneObject* newParent, bool keepWorldPose = true);
  std::size_t ChildCount() const { return children.size(); }
  /// The child at `index`, or nullptr when out of range.
  SceneObject* Child(std::size_t index) const { return index < children.size() ? children[index] : nullptr; }
  std::span<SceneObject* const> Children() const { return children; }
  /// The first direct child with this name; a path "a/b/c" walks down several levels.
  SceneObject* FindChild(std::string_view nameOrPath) const;
  /// Index among the parent's children (or among the scene's roots).
  std::size_t SiblingIndex() const;
  bool IsChildOf(const SceneObject& ancestor) const;

  // Transform, local to the parent.
  const glm::vec3& LocalPosition() const { return localPosition; }
  const glm::quat& LocalRotation() const { return localRotation; }
  const glm::vec3& LocalScale() const { return localScale; }
  void SetLocalPosition(const glm::vec3& value);
  void SetLocalRotation(const glm::quat& value);
  void SetLocalScale(const glm::vec3& value);
  void SetLocalPose(const glm::vec3& position, const glm::quat& rotation);

  // Transform in the world.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  /// World scale, ignoring any skew that rotated non-uniform scales produce.
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& value);
  void SetRotation(const glm::quat& value);
  void SetPose(const glm::vec3& position, const glm::quat& rotation);
  /// World directions of the local axes: +z, +x and +y.
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  const glm::mat4& LocalToWorld() const;
  /// The inverse of LocalToWorld, kept until the object moves: the physics puts each ragdoll part under a
  /// parent that stays, every step.
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  /// Attaches a new component of type T, constructed from `args`. Outside a build its creation and
  /// enable run at once; inside one, when the build ends.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// The first component that is a T (subclasses count), or nullptr.
  template <class T>
  T* GetComponent() const;
  /// The same, where T may be an interface a component implements: `holder` becomes the component found
  /// (or nullptr), whose life the caller can follow.
  template <class T>
  T* GetComponent(const Component*& holder) const;
  /// Depth-first from this object itself; inactive objects are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// Appends every match, depth-first from this object itself, to `out` (cleared first).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  /// This object first, then each ancestor in turn.
  template <class T>
  T* GetComponentInParent() const;
  std::span<const std::unique_ptr<Component>> Components() const { return components; }
  /// Changes whenever a component is added to or removed from this object, so that layers can cache what
  /// they found among its components.
  std::uint32_t ComponentsVersion() const { return componentsVersion; }

  /// Removes this object and its subtree at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return destroying; }

private:
  friend class Scene;

  Component& Attach(std::unique_ptr<Component> component);
  /// A move or turn: the world matrix, rotation and position of this object and its descendants.
  void MarkTransformDirty();
  /// A new scale or parent: the world scale of this object and its descendants (a product of local scales
  /// alone, which no move or turn changes).
  void MarkScaleDirty();
  void UpdateWorldMatrix() const;
  void UpdateWorldRotation() const;
  void UpdateWorldPosition() const;
  void UpdateWorldScale() const;
  /// A piece of this object's world transform is made again: the parent's "every descendant dirty" no
  /// longer holds.
  void MadeAgain() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  // What a frame reads of thousands of objects comes first, on the object's first two cache lines: the
  // flags, the parent and the transform's parts; the matrices, children, components and names follow.
  Scene* scene;
  SceneObject* parent = nullptr;
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroying = false;
  bool keepAcrossLoads = false;
  bool freed = false;  // hooks done and components gone; the scene frees it at the end of the frame

  // The world transform is made in four pieces, each when first asked for after a change: a character's
  // controller turns its body several times a step and reads only its rotation and position in between,
  // and its animator reads only its model's scale, which only a new scale or parent changes. Each piece is
  // made by the same sums whichever is asked for first.
  mutable bool worldDirty = true;
  mutable bool rotationDirty = true;
  mutable bool positionDirty = true;
  mutable bool scaleDirty = true;
  // Every descendant has its matrix, rotation and position dirty, so marking this object need not visit
  // them. Cleared when a child makes one of them again (which makes one of this object's first), set when
  // marking has visited every child.
  mutable bool descendantsDirty = true;
  mutable bool inverseDirty = true;  // set again whenever the world matrix is made again
  std::uint32_t componentsVersion = 0;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  mutable glm::vec3 worldPosition{0.0f};
  mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale{1.0f};  // the product of the local scales up the chain
  mutable glm::mat4 worldMatrix{1.0f};
  mutable glm::mat4 inverseWorldMatrix{1.0f};

  std::vector<SceneObject*> children;  // in order; the rig layout relies on child indices
  std::vector<std::unique_ptr<Component>> components;
  std::string name;
  std::string tag = "Untagged";
  std::size_t ownerIndex = 0;  // its place in the scene's list of the objects it owns
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->tickPhases = Component::TickPhasesOf<T>();
  return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* SceneObject::GetComponent() const {
  const Component* holder = nullptr;
  return GetComponent<T>(holder);
}

template <class T>
T* SceneObject::GetComponent(const Component*& holder) const {
  for (const auto& component : components) {
    if (component->IsDestroying()) continue;
    if (auto* match = dynamic_cast<T*>(component.get())) {
      holder = component.get();
      return match;
    }
  }
  holder = nullptr;
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const SceneObject* child : children) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  CollectInChildren(out, includeInactive);
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return;
  for (const auto& component : components) {
    if (component->IsDestroying()) continue;
    if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
  }
  for (const SceneObject* child : children) child->CollectInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* at = this; at != nullptr; at = at->parent) {
    if (T* found = at->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object->GetComponent<T>();
}

}  // namespace tumble
