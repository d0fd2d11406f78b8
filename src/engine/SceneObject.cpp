/*
 * Keeps an object's place in the tree and its transform. Local position, rotation and scale are
 * stored as set; the world values are caches with dirty flags. Setters mark the object and its
 * descendants dirty, and getters rebuild on demand from the parent's value, so a read can climb to
 * the root and, though const, writes caches. Changes of activity, new components and destruction
 * are passed on to the scene.
 */
#include "engine/SceneObject.h"

#include "engine/Log.h"
#include "engine/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tumble {

SceneObject::SceneObject(Scene& owner, std::string objectName) : scene(&owner), name(std::move(objectName)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int value) {
  if (value < 0 || value > 31) {
    Log::Error("Layer {} of '{}' is outside 0-31; the layer stays {}", value, name, layer);
    return;
  }
  layer = value;
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  // Under an inactive parent the scene finds no change in the hierarchy and runs no hook; the new
  // activeSelf counts once the parent becomes active.
  scene->ActiveChanged(*this);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
  if (newParent == parent) return;
  // Either case would close the parent chain into a loop that climbs such as IsChildOf never
  // leave. IsChildOf does not count the object itself, hence the separate test.
  if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) {
    Log::Error("'{}' cannot become a child of its own descendant '{}'", name, newParent->name);
    return;
  }
  const glm::vec3 oldPosition = Position();
  const glm::quat oldRotation = Rotation();
  const glm::vec3 oldScale = LossyScale();

  // Must come before parent changes, since it finds the sibling list through the old parent.
  scene->DetachFromParent(*this);
  parent = newParent;
  (newParent != nullptr ? newParent->children : scene->roots).push_back(this);
  if (newParent != nullptr) keepAcrossLoads = false;
  MarkTransformDirty();
  MarkScaleDirty();

  if (keepWorldPose) {
    SetPose(oldPosition, oldRotation);
    const glm::vec3 parentScale = newParent != nullptr ? newParent->LossyScale() : glm::vec3(1.0f);
    // World scale is the product along the chain: 6 under a parent of 2 needs a local 3. A parent
    // axis of 0 gives 0 instead of a division by zero.
    SetLocalScale(glm::vec3(parentScale.x != 0.0f ? oldScale.x / parentScale.x : 0.0f,
                            parentScale.y != 0.0f ? oldScale.y / parentScale.y : 0.0f,
                            parentScale.z != 0.0f ? oldScale.z / parentScale.z : 0.0f));
  }
  scene->ActiveChanged(*this);
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  for (SceneObject* child : children) {
    if (child->name != first) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name, so a path that fails under the first is tried under the next.
    if (SceneObject* found = child->FindChild(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::size_t SceneObject::SiblingIndex() const {
  const auto& siblings = parent != nullptr ? parent->children : scene->roots;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* at = parent; at != nullptr; at = at->parent) {
    if (at == &ancestor) return true;
  }
  return false;
}

void SceneObject::SetLocalPosition(const glm::vec3& value) {
  localPosition = value;
  MarkTransformDirty();
}

void SceneObject::SetLocalRotation(const glm::quat& value) {
  // LocalMatrix converts the quaternion as one of unit length; another length would distort the
  // matrix.
  localRotation = glm::normalize(value);
  MarkTransformDirty();
}

void SceneObject::SetLocalScale(const glm::vec3& value) {
  localScale = value;
  MarkTransformDirty();
  MarkScaleDirty();
}

void SceneObject::SetLocalPose(const glm::vec3& position, const glm::quat& rotation) {
  localPosition = position;
  localRotation = glm::normalize(rotation);
  MarkTransformDirty();
}

glm::vec3 SceneObject::Position() const {
  UpdateWorldPosition();
  return worldPosition;
}

glm::quat SceneObject::Rotation() const {
  UpdateWorldRotation();
  return worldRotation;
}

glm::vec3 SceneObject::LossyScale() const {
  UpdateWorldScale();
  return worldScale;
}

void SceneObject::SetPosition(const glm::vec3& value) {
  // The parent's inverse undoes its position, rotation and scale: under a parent at (10, 0, 0)
  // with scale 2 and no rotation, world (14, 0, 0) becomes local (2, 0, 0).
  SetLocalPosition(parent != nullptr ? glm::vec3(parent->WorldToLocal() * glm::vec4(value, 1.0f)) : value);
}

void SceneObject::SetRotation(const glm::quat& value) {
  SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * value : value);
}

void SceneObject::SetPose(const glm::vec3& position, const glm::quat& rotation) {
  if (parent == nullptr) {
    SetLocalPose(position, rotation);
    return;
  }
  SetLocalPose(glm::vec3(parent->WorldToLocal() * glm::vec4(position, 1.0f)),
               glm::inverse(parent->Rotation()) * rotation);
}

glm::vec3 SceneObject::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 SceneObject::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 SceneObject::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

const glm::mat4& SceneObject::LocalToWorld() const {
  UpdateWorldMatrix();
  return worldMatrix;
}

glm::mat4 SceneObject::WorldToLocal() const {
  UpdateWorldMatrix();
  // The flag can be trusted only after UpdateWorldMatrix, which sets it when it rebuilds the
  // matrix.
  if (inverseDirty) {
    inverseWorldMatrix = glm::inverse(worldMatrix);
    inverseDirty = false;
  }
  return inverseWorldMatrix;
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 SceneObject::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

void SceneObject::Destroy() { scene->QueueDestroy(*this); }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  // Attached may run OnCreation at once, so the owner and the entry in components must be in place
  // before it is called.
  component->object = this;
  Component& attached = *component;
  components.push_back(std::move(component));
  ++componentsVersion;
  // Awaken turns away a destroying component, so one added to an object already queued gets no
  // hooks.
  if (destroying) attached.destroying = true;
  scene->Attached(attached);
  return attached;
}

void SceneObject::MarkTransformDirty() {
  // Making a child's matrix, rotation or position first makes the parent's matrix or rotation, so
  // below an object with all three flags set nothing is clean.
  if (worldDirty && rotationDirty && positionDirty) return;  // its descendants are dirty already
  worldDirty = true;
  rotationDirty = true;
  positionDirty = true;
  // A model's bones that nothing read since the last move are still dirty: no need to touch each one.
  if (descendantsDirty) return;
  for (SceneObject* child : children) child->MarkTransformDirty();
  descendantsDirty = true;
}

void SceneObject::MarkScaleDirty() {
  if (scaleDirty) return;  // a child's scale is made from its parent's: its descendants' are dirty already
  scaleDirty = true;
  for (SceneObject* child : children) child->MarkScaleDirty();
}

namespace {

/// translate · rotate · scale, as glm's own product of the three makes it, without its terms of 0 and 1.
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  const glm::mat3 turn = glm::mat3_cast(rotation);
  return glm::mat4(glm::vec4(turn[0] * scale.x, 0.0f), glm::vec4(turn[1] * scale.y, 0.0f),
                   glm::vec4(turn[2] * scale.z, 0.0f), glm::vec4(position, 1.0f));
}

/// An affine matrix (bottom row 0 0 0 1) applied to a point, summed in glm's order, less the terms of 0.
glm::vec4 AffinePoint(const glm::mat4& parent, const glm::vec3& point) {
  return parent[0] * point.x + parent[1] * point.y + parent[2] * point.z + parent[3];
}

/// `parent · local` for two affine matrices, summed in glm's order, less the terms of 0.
glm::mat4 AffineProduct(const glm::mat4& parent, const glm::mat4& local) {
  glm::mat4 result;
  // The first three columns of local end in 0, so the parent's translation does not enter them; it
  // comes in only with the last column, through AffinePoint.
  for (int c = 0; c < 3; ++c) result[c] = parent[0] * local[c][0] + parent[1] * local[c][1] + parent[2] * local[c][2];
  result[3] = AffinePoint(parent, glm::vec3(local[3]));
  return result;
}

}  // namespace

void SceneObject::MadeAgain() const {
  // One level is enough: the child's value was made from its parent's, and making that one cleared
  // the flag a level higher.
  if (parent != nullptr) parent->descendantsDirty = false;
}

void SceneObject::UpdateWorldMatrix() const {
  if (!worldDirty) return;
  const glm::mat4 local = LocalMatrix(localPosition, localRotation, localScale);
  // Every world matrix is affine: the product can skip the bottom row's zeros.
  worldMatrix = parent != nullptr ? AffineProduct(parent->LocalToWorld(), local) : local;
  worldDirty = false;
  inverseDirty = true;
  MadeAgain();
}

void SceneObject::UpdateWorldRotation() const {
  if (!rotationDirty) return;
  // Normalizing at each level keeps rounding errors from growing down a deep chain.
  worldRotation = parent != nullptr ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
  rotationDirty = false;
  MadeAgain();
}

void SceneObject::UpdateWorldScale() const {
  if (!scaleDirty) return;
  worldScale = parent != nullptr ? parent->LossyScale() * localScale : localScale;
  // MadeAgain is not called, because descendantsDirty covers only the matrix, rotation and
  // position flags; MarkScaleDirty does not read it.
  scaleDirty = false;
}

// An object's own rotation and scale do not move its origin, so its own matrix is not built. With
// the parent from SetPosition's example, local x 2 gives 2 * 2 + 10 = 14.
void SceneObject::UpdateWorldPosition() const {
  if (!positionDirty) return;
  // The matrix's last column, by the same sums, without its rotation and scale.
  worldPosition = parent != nullptr ? glm::vec3(AffinePoint(parent->LocalToWorld(), localPosition)) : localPosition;
  positionDirty = false;
  MadeAgain();
}

}  // namespace tumble
