#pragma once

#include "render/GlProgram.h"
#include "render/RenderFrame.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tumble {

class Texture;

/// Draws a frame's effect batches (particles, sprites, trails) into the bound framebuffer, over the lit
/// scene: depth-tested against it but writing no depth, premultiplied, alpha or additive. Quads are
/// instanced (four corners per instance, no vertex buffer of their own), ribbons plain strips. Pictures
/// are uploaded on first use as sRGB, their clear texels given the colour of their edge so that
/// filtering brings in no dark fringe, and kept by serial until this goes. Part of the GL backend; needs
/// its context current.
class GlEffectRenderer {
public:
  /// `encodeSrgb`: the target holds sRGB-encoded values (low quality), so the shader encodes; otherwise
  /// it writes linear light. nullptr, with the reason logged, when a shader does not build.
  static std::unique_ptr<GlEffectRenderer> Create(bool encodeSrgb);
  ~GlEffectRenderer();
  GlEffectRenderer(const GlEffectRenderer&) = delete;
  GlEffectRenderer& operator=(const GlEffectRenderer&) = delete;

  void Draw(const RenderFrame& frame);

private:
  GlEffectRenderer(GlProgram quads, GlProgram ribbons);
  std::uint32_t TextureFor(const Texture& texture);
  void Upload(const RenderFrame& frame);
  void BindQuads(std::uint32_t first) const;

  GlProgram quadProgram;
  GlProgram ribbonProgram;
  int quadViewProjection = -1;
  int quadPicture = -1;
  int ribbonViewProjection = -1;
  int ribbonPicture = -1;
  std::uint32_t quadArray = 0;
  std::uint32_t quadBuffer = 0;
  std::size_t quadCapacity = 0;  // in quads
  std::uint32_t ribbonArray = 0;
  std::uint32_t ribbonBuffer = 0;
  std::size_t ribbonCapacity = 0;  // in vertices
  std::unordered_map<std::uint64_t, std::uint32_t> uploaded;  // texture serial -> GL name
};

}  // namespace tumble
