#pragma once

#include "render/GlEffectRenderer.h"
#include "render/GlOverlayRenderer.h"
#include "render/GlProgram.h"
#include "render/RenderBackend.h"
#include "render/RenderQuality.h"
#include "render/RenderTargetSize.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tumble {

/// Draws frames with OpenGL 3.3 core into the framebuffer bound when a frame starts (normally the
/// window's), in the context that is current; it makes no window or context of its own. Per frame: the
/// sun's depth map (slope-scaled and normal-offset bias), the lit scene (instanced: one draw per batch),
/// the effects over it (GlEffectRenderer), then the overlay. At high quality the scene goes into a 4× multisampled linear target, is resolved and
/// encoded to sRGB into the output; at low quality the scene shader encodes and draws straight into the
/// output (through an 8-bit target of its own when the output lacks a 24-bit depth buffer), over a
/// shadow map sized to the view. Meshes upload the first time they appear; buffers grow to the largest
/// frame and are reused.
class GlRenderBackend : public RenderBackend {
public:
  /// Needs a current GL 3.3+ core context; nullptr, with the reason logged, without one or when a
  /// shader does not build. Without a `quality` it takes the renderer's (AutomaticQuality of
  /// GL_RENDERER) and logs which.
  static std::unique_ptr<GlRenderBackend> Create(std::optional<RenderQuality> quality = std::nullopt);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  void DrawFrame(const RenderFrame& frame) override;
  /// 2048 at high quality; at low quality the view's longer side in steps of 256, within 512..2048.
  int ShadowMapSize(glm::ivec2 viewportSize) const override;

  /// RGBA bytes of the last frame's output, `width` × `height` from the bottom-left corner, rows from
  /// the bottom up. Read before the window swaps its buffers.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  /// Writes the last frame's output (`width` × `height` from the bottom-left) as a PNG, upright; false,
  /// with an error in the log, when it cannot be written.
  bool SavePng(const std::string& path, int width, int height) const;
  /// Blocks until the GPU has finished every command given so far (for benchmarks: frames are otherwise
  /// only queued).
  void Finish() const;
  RenderQuality Quality() const { return quality; }
  /// Samples per pixel of the scene (at high quality 4, or fewer when the driver has fewer; else 1).
  int Samples() const { return samples; }
  /// Bytes the scene's own targets may take (kRenderTargetBudget unless set); past it the scene is drawn
  /// smaller and scaled up to the output.
  void SetTargetBudget(std::size_t bytes) { targetBudget = bytes; }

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

  GlRenderBackend(RenderQuality quality, GlProgram scene, GlProgram depth, std::optional<GlProgram> encode,
                  std::unique_ptr<GlEffectRenderer> effects, std::unique_ptr<GlOverlayRenderer> overlay);
  void UploadMeshes(const RenderFrame& frame);
  void UploadInstances(const RenderFrame& frame);
  void EnsureShadowMap(int size);
  /// Makes the scene's targets for an output of `outputPixels`, smaller when that is past the GL limit or
  /// the memory budget; false (logged once) when none can be made.
  bool EnsureTargets(glm::ivec2 outputPixels);
  /// Makes the targets at exactly `size`; the framebuffer status of the last one made.
  unsigned BuildTargets(glm::ivec2 size);
  /// Bytes a pixel of the scene's targets takes, every sample and attachment together.
  std::size_t TargetBytesPerPixel() const;
  void ReleaseTargets();
  // Whether the output framebuffer has a depth buffer of kDirectDepthBits or more.
  bool OutputHasDepth() const;
  void BindInstances(std::uint32_t firstInstance) const;
  void ClearShadowMap();
  void DrawShadowMap(const RenderFrame& frame);
  void DrawScene(const RenderFrame& frame, std::uint32_t target, glm::ivec2 size);
  void DrawMeshes(const RenderFrame& frame);
  void Encode();
  void CopyToOutput();

  RenderQuality quality = RenderQuality::High;
  GlProgram sceneProgram;  // at low quality it also encodes to sRGB
  GlProgram depthProgram;
  std::optional<GlProgram> encodeProgram;  // high quality only
  std::unique_ptr<GlEffectRenderer> effects;
  std::unique_ptr<GlOverlayRenderer> overlay;
  SceneUniforms scene;
  int depthViewProjection = -1;
  int encodeSource = -1;
  int encodeScale = -1;

  std::vector<GpuMesh> meshes;      // by mesh id
  std::uint32_t instanceBuffer = 0;
  std::size_t instanceCapacity = 0;  // in instances
  std::uint32_t emptyVertexArray = 0;  // core profile draws need one bound, even without attributes

  int samples = 4;
  int shadowMapSize = 0;  // texels on a side; 0 until the first frame with a camera
  std::uint32_t shadowTexture = 0;
  std::uint32_t shadowFramebuffer = 0;
  std::size_t targetBudget = kRenderTargetBudget;
  int maxTargetSide = 0;               // the smaller of GL_MAX_RENDERBUFFER_SIZE and GL_MAX_TEXTURE_SIZE
  glm::ivec2 targetSize{0, 0};         // {0, 0} while there is no scene target; may be below the output's
  glm::ivec2 cappedTargetSize{0, 0};   // the last size chosen below the output's, said once in the log
  glm::ivec2 failedTargetSize{0, 0};   // a size for which no target could be made, not tried again
  std::uint32_t sceneFramebuffer = 0;  // high: multisampled, linear; low: while the output has no fit depth
  std::uint32_t sceneColour = 0;
  std::uint32_t sceneDepth = 0;
  std::uint32_t resolveFramebuffer = 0;  // high quality only
  std::uint32_t resolveTexture = 0;
  std::uint32_t output = 0;  // framebuffer bound when the last frame started
  glm::ivec2 outputSize{0, 0};
};

}  // namespace tumble
