#pragma once

#include "render/Shape.h"

#include "engine/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tumble {

class RenderSystem;

/// Draws one primitive at a pose relative to its object, in one colour. It is drawn while enabled, its
/// object active and not being destroyed, and the engine has a render system. Every setter is cheap: a
/// new shape is resolved to its mesh when the next frame is collected.
class MeshRenderer : public Component {
public:
  MeshRenderer() = default;
  explicit MeshRenderer(const Shape& shape, const glm::vec3& colour = glm::vec3(1.0f));
  ~MeshRenderer() override;

  const Shape& GetShape() const { return shape; }
  /// An invalid shape (a size that is not positive and finite) is refused with a warning.
  void SetShape(const Shape& value);
  /// Offset from the object's origin, in its local space (metres, before the object's scale).
  const glm::vec3& LocalPosition() const { return localPosition; }
  const glm::quat& LocalRotation() const { return localRotation; }
  void SetLocalPosition(const glm::vec3& value);
  void SetLocalRotation(const glm::quat& value);
  void SetLocalPose(const glm::vec3& position, const glm::quat& rotation);
  /// Linear RGB, 0..1.
  const glm::vec3& Colour() const { return colour; }
  void SetColour(const glm::vec3& value) { colour = value; }
  /// Whether it darkens what lies under it from the sun (default true).
  bool CastShadows() const { return castShadows; }
  void SetCastShadows(bool value) { castShadows = value; }

  /// The matrix from the shape's unit mesh to the world, as of now.
  glm::mat4 UnitToWorld() const;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class RenderSystem;

  // Redoes the unit-mesh-to-object matrix after a change of shape or pose.
  void Refresh();

  Shape shape;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 colour{1.0f};
  bool castShadows = true;

  glm::mat4 unitToObject{1.0f};
  RenderSystem* system = nullptr;
  std::array<std::uint32_t, MeshKey::kDetailLevels> meshIds{};  // by level of detail
  bool meshDirty = true;     // the system resolves the mesh ids when it next collects
  std::int32_t slot = -1;    // index in the system's list while registered
};

}  // namespace tumble
