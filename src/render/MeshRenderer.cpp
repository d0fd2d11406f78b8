/*
 * Keeps a shape, a local pose and a colour, and folds shape and pose into one cached matrix
 * whenever either changes. Enabling registers the component with the engine's render system and
 * disabling or destroying it takes it out again, so `system` is non-null only while registered.
 */
#include "render/MeshRenderer.h"

#include "render/RenderSystem.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tumble {

MeshRenderer::MeshRenderer(const Shape& value, const glm::vec3& rgb) : colour(rgb) {
  if (value.IsValid()) {
    shape = value;
  } else {
    // `shape` keeps its default here, so Refresh still has sizes to work with.
    Log::Warning("MeshRenderer: invalid shape; drawing a unit box instead");
  }
  Refresh();
}

MeshRenderer::~MeshRenderer() {
  if (system != nullptr) system->Remove(*this);
}

void MeshRenderer::OnEnable() {
  system = RenderSystem::Of(GetEngine());
  if (system != nullptr) system->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (system != nullptr) system->Remove(*this);
  system = nullptr;
}

void MeshRenderer::SetShape(const Shape& value) {
  if (!value.IsValid()) {
    Log::Warning("MeshRenderer on '{}': refusing a shape whose sizes are not positive and finite", Object().Name());
    return;
  }
  shape = value;
  // Only a new shape needs its mesh looked up again; pose setters just rebuild the matrix.
  meshDirty = true;
  Refresh();
}

void MeshRenderer::SetLocalPosition(const glm::vec3& value) {
  localPosition = value;
  Refresh();
}

void MeshRenderer::SetLocalRotation(const glm::quat& value) {
  localRotation = value;
  Refresh();
}

void MeshRenderer::SetLocalPose(const glm::vec3& position, const glm::quat& rotation) {
  localPosition = position;
  localRotation = rotation;
  Refresh();
}

glm::mat4 MeshRenderer::UnitToWorld() const { return Object().LocalToWorld() * unitToObject; }

void MeshRenderer::Refresh() {
  // Applied right to left: the unit mesh is sized first, then rotated, then moved, so the offset
  // is neither turned nor scaled by the shape.
  unitToObject = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * shape.UnitToLocal();
}

}  // namespace tumble
