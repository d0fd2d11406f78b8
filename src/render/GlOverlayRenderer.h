#pragma once

#include "render/Font.h"
#include "render/GlProgram.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tumble {

class Overlay2D;
class Texture;

/// Draws an overlay's commands into the bound framebuffer with alpha blending: quads batched by texture
/// in command order. Textures are uploaded on first use and kept, by serial, until this goes. Part of the
/// GL backend; needs its context current.
class GlOverlayRenderer {
public:
  /// nullptr, with the reason logged, when the shaders do not build.
  static std::unique_ptr<GlOverlayRenderer> Create();
  ~GlOverlayRenderer();
  GlOverlayRenderer(const GlOverlayRenderer&) = delete;
  GlOverlayRenderer& operator=(const GlOverlayRenderer&) = delete;

  /// Draws over a viewport of `screenSize` pixels.
  void Draw(const Overlay2D& overlay, glm::ivec2 screenSize);

private:
  struct Vertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 colour{1.0f};
  };
  // Consecutive vertices drawn with one texture.
  struct Run {
    std::uint32_t texture = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
  };

  explicit GlOverlayRenderer(GlProgram program);
  std::uint32_t TextureFor(const Texture& texture);
  // `degrees` turns the quad anticlockwise about its centre.
  void AddQuad(std::uint32_t texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& colour, float degrees = 0.0f);
  // The first `glyphCount` laid-out glyphs, moved by `offset` pixels.
  void AddText(std::uint32_t atlas, std::size_t glyphCount, glm::vec2 offset, const glm::vec4& colour);

  GlProgram program;
  int screenSizeUniform = -1;
  int textureUniform = -1;
  std::uint32_t vertexArray = 0;
  std::uint32_t vertexBuffer = 0;
  std::size_t vertexCapacity = 0;  // in vertices
  std::uint32_t whiteTexture = 0;
  std::unordered_map<std::uint64_t, std::uint32_t> uploaded;  // texture serial -> GL name
  std::vector<Vertex> vertices;
  std::vector<Run> runs;
  std::vector<GlyphQuad> glyphs;
};

}  // namespace tumble
