/*
 * Encloses the camera's view in a sphere and wraps an orthographic sun view around it. The sphere
 * is solved on the view axis in camera space, then its centre goes to world space and on into a
 * light-aligned grid for rounding. The rounded centre, taken back to the world, places the final
 * view and projection.
 */
#include "render/ShadowFit.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

ShadowProjection FitShadow(const ShadowFitRequest& request) {
  const float nearZ = request.nearClip;
  // Stays at least 1 cm past the near plane, so the division by farZ - nearZ below cannot meet
  // zero.
  const float farZ = std::max(request.distance, nearZ + 0.01f);
  const float tanHalf = std::tan(glm::radians(request.fieldOfView) * 0.5f);
  // Squared distance from the view axis to a corner of the view, per metre of depth squared.
  const float spread = tanHalf * tanHalf * (1.0f + request.aspect * request.aspect);
  const float nearSquared = nearZ * nearZ * spread;
  const float farSquared = farZ * farZ * spread;
  // The smallest sphere centred on the axis through both the near and the far corners.
  const float centreZ = std::clamp((farZ * farZ + farSquared - nearZ * nearZ - nearSquared) / (2.0f * (farZ - nearZ)),
                                   nearZ, farZ);
  // The default request gives a centre about 19.04 m out and a radius of about 18.94 m. With a
  // wide lens the clamp holds the centre at farZ; the two distances then differ and the larger
  // must win.
  const float radius = std::sqrt(std::max((centreZ - nearZ) * (centreZ - nearZ) + nearSquared,
                                          (farZ - centreZ) * (farZ - centreZ) + farSquared));

  const glm::mat4 cameraToWorld = glm::inverse(request.cameraView);
  const glm::vec3 centre(cameraToWorld * glm::vec4(0.0f, 0.0f, centreZ, 1.0f));
  const glm::vec3 sun = glm::normalize(request.sunDirection);
  // The up vector must not be parallel to the sun, so a near-vertical sun, such as the default
  // one, uses z.
  const glm::vec3 up = std::abs(sun.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);

  // Rotation only: an eye that followed the camera would drag the texel grid along with it.
  const glm::mat4 turn = glm::lookAtLH(glm::vec3(0.0f), sun, up);
  const float texel = 2.0f * radius / static_cast<float>(request.mapSize);
  glm::vec3 inLight(turn * glm::vec4(centre, 1.0f));
  inLight.x = std::round(inLight.x / texel) * texel;
  inLight.y = std::round(inLight.y / texel) * texel;
  // For a pure rotation the transpose is the inverse.
  const glm::vec3 snapped(glm::transpose(turn) * glm::vec4(inLight, 1.0f));

  const float back = radius + request.casterMargin;
  ShadowProjection result;
  result.view = glm::lookAtLH(snapped - sun * back, snapped, up);
  result.projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
  result.texelSize = texel;
  result.mapSize = request.mapSize;
  result.depthRange = back + radius;
  return result;
}

}  // namespace tumble
