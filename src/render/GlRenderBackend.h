#pragma once

#include "render/GlOverlayRenderer.h"
#include "render/GlProgram.h"
#include "render/RenderBackend.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tumble {

/// Draws frames with OpenGL 3.3 core into the framebuffer bound when a frame starts (normally the
/// window's), in the context that is current; it makes no window or context of its own. Per frame: the
/// sun's depth map (2048², slope-scaled and normal-offset bias), the lit scene into a 4× multisampled
/// linear target (instanced: one draw per batch), a resolve, an sRGB encode into the output, then the
/// overlay. Meshes upload the first time they appear; buffers grow to the largest frame and are reused.
class GlRenderBackend : public RenderBackend {
public:
  /// Needs a current GL 3.3+ core context; nullptr, with the reason logged, without one or when a
  /// shader does not build.
  static std::unique_ptr<GlRenderBackend> Create();
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  void DrawFrame(const RenderFrame& frame) override;

  /// RGBA bytes of the last frame's output, `width` × `height` from the bottom-left corner, rows from
  /// the bottom up. Read before the window swaps its buffers.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  /// Writes the last frame's output (`width` × `height` from the bottom-left) as a PNG, upright; false,
  /// with an error in the log, when it cannot be written.
  bool SavePng(const std::string& path, int width, int height) const;
  /// Blocks until the GPU has finished every command given so far (for benchmarks: frames are otherwise
  /// only queued).
  void Finish() const;
  /// Samples per pixel of the scene target (4, or fewer when the driver has fewer).
  int Samples() const { return samples; }

private:
  struct GpuMesh {
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::int32_t indexCount = 0;
  };
  struct SceneUniforms {
    int viewProjection = -1;
    int sunDirection = -1;
    int sunLight = -1;
    int sky = -1;
    int ground = -1;
    int cameraPosition = -1;
    int shadowMatrix = -1;
    int shadowMap = -1;
    int shadowTexel = -1;
    int normalOffset = -1;
    int shadowDistance = -1;
  };

  GlRenderBackend(GlProgram scene, GlProgram depth, GlProgram encode, std::unique_ptr<GlOverlayRenderer> overlay);
  void UploadMeshes(const RenderFrame& frame);
  void UploadInstances(const RenderFrame& frame);
  void EnsureTargets(glm::ivec2 size);
  void ReleaseTargets();
  void BindInstances(std::uint32_t firstInstance) const;
  void DrawShadowMap(const RenderFrame& frame);
  void DrawScene(const RenderFrame& frame);
  void Encode();

  GlProgram sceneProgram;
  GlProgram depthProgram;
  GlProgram encodeProgram;
  std::unique_ptr<GlOverlayRenderer> overlay;
  SceneUniforms scene;
  int depthViewProjection = -1;
  int encodeSource = -1;

  std::vector<GpuMesh> meshes;      // by mesh id
  std::uint32_t instanceBuffer = 0;
  std::size_t instanceCapacity = 0;  // in instances
  std::uint32_t emptyVertexArray = 0;  // core profile draws need one bound, even without attributes

  int samples = 4;
  int shadowMapSize = 0;
  std::uint32_t shadowTexture = 0;
  std::uint32_t shadowFramebuffer = 0;
  glm::ivec2 targetSize{0, 0};
  std::uint32_t sceneFramebuffer = 0;  // multisampled
  std::uint32_t sceneColour = 0;
  std::uint32_t sceneDepth = 0;
  std::uint32_t resolveFramebuffer = 0;
  std::uint32_t resolveTexture = 0;
  std::uint32_t output = 0;  // framebuffer bound when the last frame started
  glm::ivec2 outputSize{0, 0};
};

}  // namespace tumble
