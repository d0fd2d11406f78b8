#pragma once

#include "render/LightingSettings.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>

namespace tumble {

class MeshLibrary;
class Overlay2D;

/// One drawn primitive: the matrix that takes its unit mesh into the world, and its colour.
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};  ///< linear RGB; alpha unused (opaque)
};

/// Consecutive instances that share a mesh and whether they cast shadows: one draw.
struct MeshBatch {
  std::uint32_t mesh = 0;           ///< id in the frame's mesh library
  std::uint32_t firstInstance = 0;  ///< into RenderFrame::instances
  std::uint32_t instanceCount = 0;  ///< at least 1
  bool castShadows = true;
};

/// Light-space matrices of the sun's shadow map.
struct ShadowProjection {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};  ///< orthographic, OpenGL clip depth (-1..1)
  /// Metres of the world one shadow-map texel covers.
  float texelSize = 0.0f;
  /// Texels on a side of the (square) map.
  int mapSize = 0;
  /// Metres along the sun from the map's near plane to its far one: no shadow reaches further.
  float depthRange = 0.0f;
};

/// Everything a backend needs to draw one frame. The spans point into the render system's buffers and
/// stay valid until its next frame. Instances out of the camera's view are left out of `batches`, and
/// casters whose shadow cannot fall into it out of `shadowBatches`; both index the one `instances`.
struct RenderFrame {
  /// Drawable size in pixels.
  glm::ivec2 viewportSize{1, 1};
  /// False when no camera is enabled: only the background and the overlay are drawn.
  bool hasCamera = false;
  glm::mat4 view{1.0f};        ///< world to camera, left-handed (camera looks along +z)
  glm::mat4 projection{1.0f};  ///< camera to clip, OpenGL clip depth (-1..1)
  glm::vec3 cameraPosition{0.0f};
  LightingSettings lighting;
  /// Shadow map size in texels (square) unless a backend asks for another.
  static constexpr int kShadowMapSize = 2048;

  /// Valid when hasCamera is true.
  ShadowProjection shadow;
  const MeshLibrary* meshes = nullptr;
  /// The scene pass's draws in the order to draw them: by mesh, instances larger than a few metres (floors,
  /// walls) after the rest.
  std::span<const MeshBatch> batches;
  /// The shadow pass's draws: casters only, in the same order.
  std::span<const MeshBatch> shadowBatches;
  std::span<const MeshInstance> instances;
  const Overlay2D* overlay = nullptr;
};

}  // namespace tumble
