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
class Texture;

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

/// How an effect's colour meets what is behind it.
enum class EffectBlend : std::uint8_t {
  Alpha,     ///< laid over: smoke, confetti, pictures; back to front between effects
  Additive,  ///< adds light: sparks, flashes; needs no order
};

/// One flat quad of an effect (a particle, a sprite): its centre and two half-edge vectors in the world,
/// already turned to the camera where it faces it, and its colour.
struct EffectQuad {
  glm::vec3 centre{0.0f};
  glm::vec3 halfRight{0.5f, 0.0f, 0.0f};  ///< centre to the middle of the right edge
  glm::vec3 halfUp{0.0f, 0.5f, 0.0f};     ///< centre to the middle of the top edge
  glm::vec4 colour{1.0f};                 ///< linear RGB and alpha; multiplies the picture
};

/// One vertex of a ribbon (a trail), drawn as a strip: two per point, one either side.
struct RibbonVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};       ///< into the picture: u along the ribbon, v across it
  glm::vec4 colour{1.0f};   ///< linear RGB and alpha
};

/// One draw of the effect pass: quads of one picture, or one ribbon.
struct EffectBatch {
  enum class Kind : std::uint8_t { Quads, Ribbon } kind = Kind::Quads;
  EffectBlend blend = EffectBlend::Alpha;
  const Texture* texture = nullptr;  ///< never null in a frame: the render system fills in its soft dot
  std::uint32_t first = 0;           ///< into RenderFrame::effectQuads or ribbonVertices
  std::uint32_t count = 0;           ///< quads, or vertices of the strip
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
  /// The effect pass, after the meshes, tested against their depth but not writing it: alpha batches back
  /// to front, then additive ones.
  std::span<const EffectBatch> effectBatches;
  std::span<const EffectQuad> effectQuads;
  std::span<const RibbonVertex> ribbonVertices;
  const Overlay2D* overlay = nullptr;
};

}  // namespace tumble
