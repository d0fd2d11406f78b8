#pragma once

#include "render/Ray.h"

#include "engine/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string_view>

namespace tumble {

class Engine;
class RenderSystem;

/// A perspective view from its object's pose, looking along the object's forward (+z) with its up (+y),
/// over the whole drawable. View and projection are left-handed; the projection maps depth to OpenGL's
/// clip range (-1..1). Screen positions are pixels with the origin at the bottom-left; the screen size is
/// the engine input's, so the maths works without a window.
class Camera : public Component {
public:
  /// Tag of the object whose camera Main() prefers.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  ~Camera() override;

  /// Vertical field of view in degrees, in (0, 180); default 40.
  float FieldOfView() const { return fieldOfView; }
  /// Values outside (0, 180) are refused with a warning.
  void SetFieldOfView(float degrees);
  /// Metres; default 0.1.
  float NearClip() const { return nearClip; }
  /// Must be positive and below the far clip; refused with a warning otherwise.
  void SetNearClip(float metres);
  /// Metres; default 200.
  float FarClip() const { return farClip; }
  /// Must be finite and beyond the near clip; refused with a warning otherwise.
  void SetFarClip(float metres);

  /// World to camera space (+z ahead, +x right, +y up), from the object's world pose; scale is ignored.
  glm::mat4 ViewMatrix() const;
  /// Camera to clip space for a drawable `aspect` (width / height).
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// The engine input's screen size in pixels.
  glm::ivec2 ScreenSize() const;

  /// x, y: pixel position of `world` (origin bottom-left); z: metres in front of the camera along its
  /// forward axis, negative behind it (x and y are then mirrored and meaningless).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, ScreenSize()); }
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::ivec2 screenSize) const;
  /// The ray from the near plane through the pixel position `pixel` (origin bottom-left), away from the
  /// camera.
  Ray ScreenPointToRay(glm::vec2 pixel) const { return ScreenPointToRay(pixel, ScreenSize()); }
  Ray ScreenPointToRay(glm::vec2 pixel, glm::ivec2 screenSize) const;

  /// The enabled camera on the object tagged kMainCameraTag, else the first enabled camera (in the order
  /// they were enabled when the engine has a render system, else depth-first in the scene), else nullptr.
  static Camera* Main(Engine& engine);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class RenderSystem;

  RenderSystem* system = nullptr;
  float fieldOfView = 40.0f;
  float nearClip = 0.1f;
  float farClip = 200.0f;
};

}  // namespace tumble
