/*
 * Turns a sprite's settings and its object's transform into a world-space quad, and keeps the
 * sprite registered with the render system between enable and disable. The stored system pointer
 * doubles as the registered flag: it is null whenever there is nothing to remove.
 */
#include "render/SpriteRenderer.h"

#include "render/RenderSystem.h"

#include "engine/SceneObject.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace tumble {

SpriteRenderer::SpriteRenderer(const Texture* picture, const glm::vec2& metres, const glm::vec4& tint)
    : texture(picture), size(metres), colour(tint) {}

SpriteRenderer::~SpriteRenderer() {
  // Covers destruction while still enabled; after OnDisable the pointer is null, so the sprite is
  // not removed twice.
  if (system != nullptr) system->Remove(*this);
}

void SpriteRenderer::OnEnable() {
  system = RenderSystem::Of(GetEngine());
  if (system != nullptr) system->Add(*this);
}

void SpriteRenderer::OnDisable() {
  if (system != nullptr) system->Remove(*this);
  system = nullptr;
}

EffectQuad SpriteRenderer::Quad(const glm::vec3& cameraRight, const glm::vec3& cameraUp) const {
  const glm::mat4& toWorld = Object().LocalToWorld();
  EffectQuad quad;
  quad.centre = glm::vec3(toWorld * glm::vec4(localPosition, 1.0f));
  quad.colour = colour;
  glm::vec3 right;
  glm::vec3 up;
  if (facesCamera) {
    // The object's scale still sizes it; its rotation does not turn it.
    const glm::vec3 scale = Object().LossyScale();
    // The absolute value keeps a negative scale from mirroring a camera-facing picture.
    right = cameraRight * std::abs(scale.x);
    up = cameraUp * std::abs(scale.y);
  } else {
    // The matrix columns carry both rotation and scale, so they are not normalised.
    right = glm::vec3(toWorld[0]);
    up = glm::vec3(toWorld[1]);
  }
  if (roll != 0.0f) {
    const float c = std::cos(glm::radians(roll));
    const float s = std::sin(glm::radians(roll));
    // Held apart because the next line still needs the old right. A roll of 90 degrees makes right
    // the old up, and up the old right negated.
    const glm::vec3 turned = c * right + s * up;
    up = c * up - s * right;
    right = turned;
  }
  quad.halfRight = right * (0.5f * size.x);
  quad.halfUp = up * (0.5f * size.y);
  return quad;
}

}  // namespace tumble
