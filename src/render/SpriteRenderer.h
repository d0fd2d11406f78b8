#pragma once

#include "render/RenderFrame.h"

#include "engine/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tumble {

class RenderSystem;
class Texture;

/// A picture on a flat quad in the world, tinted: facing the camera (emoji, stars) or lying in its
/// object's x-y plane. Drawn in the effect pass while enabled, its object active and the engine has a
/// render system; its size follows the object's scale, so a scale tween grows it.
class SpriteRenderer : public Component {
public:
  SpriteRenderer() = default;
  SpriteRenderer(const Texture* texture, const glm::vec2& size, const glm::vec4& colour = glm::vec4(1.0f));
  ~SpriteRenderer() override;

  /// Owned by the render system; nullptr draws its soft round dot.
  const Texture* GetTexture() const { return texture; }
  void SetTexture(const Texture* value) { texture = value; }
  /// Metres, before the object's scale.
  const glm::vec2& Size() const { return size; }
  void SetSize(const glm::vec2& value) { size = value; }
  /// Linear RGB and alpha; multiplies the picture.
  const glm::vec4& Colour() const { return colour; }
  void SetColour(const glm::vec4& value) { colour = value; }
  /// Offset of the quad's centre from the object's origin, in its local space.
  const glm::vec3& LocalPosition() const { return localPosition; }
  void SetLocalPosition(const glm::vec3& value) { localPosition = value; }
  /// Facing the camera (default), or in the object's x-y plane, seen from its -z side.
  bool FacesCamera() const { return facesCamera; }
  void SetFacesCamera(bool value) { facesCamera = value; }
  /// Degrees the picture is turned in its plane, anticlockwise as seen.
  float Roll() const { return roll; }
  void SetRoll(float degrees) { roll = degrees; }
  EffectBlend Blend() const { return blend; }
  void SetBlend(EffectBlend value) { blend = value; }

  /// The quad as of now, for a camera whose right and up in the world are given.
  EffectQuad Quad(const glm::vec3& cameraRight, const glm::vec3& cameraUp) const;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class RenderSystem;

  const Texture* texture = nullptr;
  glm::vec2 size{1.0f};
  glm::vec4 colour{1.0f};
  glm::vec3 localPosition{0.0f};
  bool facesCamera = true;
  float roll = 0.0f;
  EffectBlend blend = EffectBlend::Alpha;
  RenderSystem* system = nullptr;  // while registered: from enable to disable
};

}  // namespace tumble
