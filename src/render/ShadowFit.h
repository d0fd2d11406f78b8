#pragma once

#include "render/RenderFrame.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tumble {

/// What the sun's shadow map must cover: the camera's view out to a distance.
struct ShadowFitRequest {
  glm::mat4 cameraView{1.0f};  ///< world to camera, left-handed
  float fieldOfView = 40.0f;   ///< vertical, degrees
  float aspect = 1.0f;         ///< width / height
  float nearClip = 0.1f;       ///< metres
  float distance = 30.0f;      ///< metres from the camera that receive shadows
  glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};  ///< the way the light travels
  int mapSize = 2048;          ///< texels on a side
  /// Metres toward the sun beyond the covered view in which casters still reach the map.
  float casterMargin = 20.0f;
};

/// An orthographic sun view that holds the sphere around the camera's view from the near clip to
/// `distance`. The sphere's size depends only on the lens and the distance, and its centre snaps to whole
/// texels, so the map's texels stay put on the ground while the camera moves and edges do not shimmer.
ShadowProjection FitShadow(const ShadowFitRequest& request);

}  // namespace tumble
