/*
 * Describes primitives by their measures and splits each into a shared unit mesh and a matrix that
 * sizes it. Key picks the mesh and UnitToLocal gives the matching scale, so the two must agree on
 * the unit mesh's dimensions. For capsules both rest on the same quantised ratio, which
 * UnitToLocal reads back from Key.
 */
#include "render/Shape.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// The finite test also turns away infinity, which would pass the comparison alone.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

// Height over radius, clamped to [2, max] and rounded to the nearest step.
std::int32_t QuantisedCapsuleRatio(float radius, float height) {
  // Radius 0.5 and height 1.7 give 3.4, times 32 is 108.8, stored as 109: a mesh ratio of 3.40625.
  // The radius must not be zero.
  const float ratio = std::clamp(height / radius, 2.0f, Shape::kMaxUniformCapsuleRatio);
  return static_cast<std::int32_t>(std::lround(ratio * static_cast<float>(MeshKey::kCapsuleRatioSteps)));
}

}  // namespace

Shape Shape::Box(const glm::vec3& edges) { return Shape{.kind = Kind::Box, .size = edges}; }

Shape Shape::Sphere(float r) { return Shape{.kind = Kind::Sphere, .radius = r}; }

Shape Shape::Capsule(float r, float h) { return Shape{.kind = Kind::Capsule, .radius = r, .height = h}; }

Shape Shape::Cylinder(float r, float h) { return Shape{.kind = Kind::Cylinder, .radius = r, .height = h}; }

Shape Shape::Cone(float r, float h) { return Shape{.kind = Kind::Cone, .radius = r, .height = h}; }

Shape Shape::Plane(float sizeX, float sizeZ) { return Shape{.kind = Kind::Plane, .size = {sizeX, 1.0f, sizeZ}}; }

bool Shape::IsValid() const {
  switch (kind) {
    case Kind::Box: return Positive(size.x) && Positive(size.y) && Positive(size.z);
    case Kind::Plane: return Positive(size.x) && Positive(size.z);
    case Kind::Sphere: return Positive(radius);
    case Kind::Capsule:
    case Kind::Cylinder:
    case Kind::Cone: return Positive(radius) && Positive(height);
  }
  return false;
}

MeshKey Shape::Key() const {
  // Size stays out of the key, so all boxes, for example, share one mesh.
  if (kind != Kind::Capsule) return MeshKey{.kind = kind};
  return MeshKey{.kind = kind, .capsuleRatio = QuantisedCapsuleRatio(radius, height)};
}

glm::mat4 Shape::UnitToLocal() const {
  const glm::mat4 identity(1.0f);
  switch (kind) {
    case Kind::Box: return glm::scale(identity, size);
    case Kind::Plane: return glm::scale(identity, glm::vec3(size.x, 1.0f, size.z));
    // Unit meshes are one across, hence the doubled radius here and below.
    case Kind::Sphere: return glm::scale(identity, glm::vec3(2.0f * radius));
    case Kind::Cylinder:
    case Kind::Cone: return glm::scale(identity, glm::vec3(2.0f * radius, height, 2.0f * radius));
    case Kind::Capsule: {
      // The unit capsule has radius 0.5 and height 0.5 * ratio.
      const float ratio = Key().CapsuleRatio();
      // Height 300 at radius 1 clamps to ratio 256 and stretches by 300 / 256, about 1.17. Below
      // the limit the scale stays uniform, and the 1.7 m capsule above is drawn 1.703 m high.
      const float stretch = height / radius > kMaxUniformCapsuleRatio ? height / (radius * ratio) : 1.0f;
      return glm::scale(identity, glm::vec3(2.0f * radius, 2.0f * radius * stretch, 2.0f * radius));
    }
  }
  return identity;
}

}  // namespace tumble
