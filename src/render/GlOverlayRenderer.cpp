/*
 * Turns an overlay's commands into textured triangles, merging neighbours that share a texture
 * into one draw call. Draw first walks the commands on the CPU: AddQuad and AddText append to the
 * vertices and runs members, while TextureFor uploads pictures on the way. Then it sends all
 * vertices at once and issues one draw per run. The vertices, runs and glyphs members are scratch
 * space whose memory is reused between frames, so their contents mean nothing outside Draw.
 */
#include "render/GlOverlayRenderer.h"

#include "render/GlCheck.h"
#include "render/Overlay2D.h"
#include "render/Texture.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace tumble {

namespace {

// Maps pixels with the origin at the bottom left to clip space: on an 800 by 600 screen, (400,
// 150) becomes (0, -0.5).
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 outColour;
void main() { outColour = texture(uTexture, vUv) * vColour; }
)";

// Directions of the copies that make an outline, as unit offsets.
constexpr std::array<glm::vec2, 8> kOutline{{{1.0f, 0.0f},
                                             {-1.0f, 0.0f},
                                             {0.0f, 1.0f},
                                             {0.0f, -1.0f},
                                             {0.7071f, 0.7071f},
                                             {-0.7071f, 0.7071f},
                                             {0.7071f, -0.7071f},
                                             {-0.7071f, -0.7071f}}};

}  // namespace

std::unique_ptr<GlOverlayRenderer> GlOverlayRenderer::Create() {
  std::optional<GlProgram> built = GlProgram::Build("overlay", kVertexShader, kFragmentShader);
  if (!built) return nullptr;
  return std::unique_ptr<GlOverlayRenderer>(new GlOverlayRenderer(std::move(*built)));
}

GlOverlayRenderer::GlOverlayRenderer(GlProgram built) : program(std::move(built)) {
  screenSizeUniform = program.Uniform("uScreenSize");
  textureUniform = program.Uniform("uTexture");

  TUMBLE_GL(glGenVertexArrays(1, &vertexArray));
  TUMBLE_GL(glGenBuffers(1, &vertexBuffer));
  TUMBLE_GL(glBindVertexArray(vertexArray));
  TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer));
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  TUMBLE_GL(glEnableVertexAttribArray(0));
  TUMBLE_GL(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position))));
  TUMBLE_GL(glEnableVertexAttribArray(1));
  TUMBLE_GL(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv))));
  TUMBLE_GL(glEnableVertexAttribArray(2));
  TUMBLE_GL(glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, colour))));
  TUMBLE_GL(glBindVertexArray(0));

  // Plain rectangles sample this single white texel, so texture times colour leaves the colour as
  // it is and they need no shader of their own.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  TUMBLE_GL(glGenTextures(1, &whiteTexture));
  TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, whiteTexture));
  TUMBLE_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white));
  // The default minifying filter expects mip levels, and a texture without them counts as
  // incomplete and would not sample as white.
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
}

GlOverlayRenderer::~GlOverlayRenderer() {
  for (const auto& entry : uploaded) TUMBLE_GL(glDeleteTextures(1, &entry.second));
  TUMBLE_GL(glDeleteTextures(1, &whiteTexture));
  TUMBLE_GL(glDeleteBuffers(1, &vertexBuffer));
  TUMBLE_GL(glDeleteVertexArrays(1, &vertexArray));
}

std::uint32_t GlOverlayRenderer::TextureFor(const Texture& texture) {
  const auto found = uploaded.find(texture.Serial());
  if (found != uploaded.end()) return found->second;
  texture.Paint();  // a picture kept after the window painted the others
  GLuint name = 0;
  TUMBLE_GL(glGenTextures(1, &name));
  TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, name));
  // Coverage rows are one byte per texel and tightly packed. At width 5 the default alignment of 4
  // would step 8 bytes per row and shear the picture.
  TUMBLE_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  if (texture.PixelFormat() == Texture::Format::Alpha8) {
    TUMBLE_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.Width(), texture.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                           texture.Pixels().data()));
    // Coverage reads as white with that alpha.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    TUMBLE_GL(glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle));
    // No mip levels are made for coverage, so the filter must not ask for any.
    TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
  } else {
    TUMBLE_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           texture.Pixels().data()));
    TUMBLE_GL(glGenerateMipmap(GL_TEXTURE_2D));
    TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR));
  }
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  uploaded.emplace(texture.Serial(), name);
  return name;
}

void GlOverlayRenderer::AddQuad(std::uint32_t texture, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                                const glm::vec4& colour, float degrees) {
  // Only the last run is compared, which keeps command order: textures A, B, A make three runs,
  // since merging the outer two would move one past B.
  if (runs.empty() || runs.back().texture != texture) {
    runs.push_back(Run{texture, static_cast<std::uint32_t>(vertices.size()), 0});
  }
  glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  // For 90 degrees, min (0, 0) and max (4, 2), the first corner is (-2, -1) from the centre (2, 1)
  // and turns to (1, -2), landing at (3, -1).
  if (degrees != 0.0f) {
    const glm::vec2 centre = 0.5f * (min + max);
    const float c = std::cos(glm::radians(degrees));
    const float s = std::sin(glm::radians(degrees));
    for (glm::vec2& corner : corners) {
      const glm::vec2 d = corner - centre;
      corner = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
  }
  // v runs down the image, y up the screen: the quad's top edge takes uvMin.y.
  const Vertex bottomLeft{corners[0], {uvMin.x, uvMax.y}, colour};
  const Vertex bottomRight{corners[1], uvMax, colour};
  const Vertex topRight{corners[2], {uvMax.x, uvMin.y}, colour};
  const Vertex topLeft{corners[3], uvMin, colour};
  // Two triangles share the diagonal from bottom left to top right; with no index buffer, its two
  // ends are stored twice.
  vertices.insert(vertices.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
  runs.back().vertexCount += 6;
}

// Reads the glyphs member as the latest Layout call left it, so it must run before the next text
// command overwrites it. Leaving it unchanged lets Draw add the same text several times.
void GlOverlayRenderer::AddText(std::uint32_t atlas, std::size_t glyphCount, glm::vec2 offset,
                                const glm::vec4& colour) {
  for (std::size_t i = 0; i < glyphCount; ++i) {
    const GlyphQuad& glyph = glyphs[i];
    AddQuad(atlas, glyph.min + offset, glyph.max + offset, glyph.uvMin, glyph.uvMax, colour);
  }
}

void GlOverlayRenderer::Draw(const Overlay2D& overlay, glm::ivec2 screenSize) {
  if (overlay.Commands().empty()) return;
  vertices.clear();
  runs.clear();
  // Layout writes into this buffer, so it is sized from the overlay's text before the first text
  // command. It only ever grows.
  if (glyphs.size() < overlay.TextBytes()) glyphs.resize(overlay.TextBytes());

  for (const OverlayCommand& command : overlay.Commands()) {
    const glm::vec2 min(command.rect.x, command.rect.y);
    const glm::vec2 max = min + glm::vec2(command.rect.width, command.rect.height);
    switch (command.kind) {
      case OverlayCommand::Kind::Rect: AddQuad(whiteTexture, min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, command.colour); break;
      case OverlayCommand::Kind::Image:
        // An image command must carry a texture. Images are the only kind whose rotation is used.
        AddQuad(TextureFor(*command.texture), min, max, command.uv.min, command.uv.max, command.colour,
                command.rotation);
        break;
      case OverlayCommand::Kind::Text: {
        const std::size_t count = command.font->Layout(overlay.Text(command), command.position, command.pixelSize,
                                                       command.style.align, glyphs);
        const std::uint32_t atlas = TextureFor(command.font->Atlas());
        const TextStyle& style = command.style;
        // Without a size of its own, the effect scales with the text: 48 pixels give 3, while 12
        // would give 0.75 and is raised to 1.
        const float size = style.effectSize > 0.0f ? style.effectSize : std::max(1.0f, command.pixelSize / 16.0f);
        if (style.effect == TextEffect::Shadow) {
          // y runs up the screen, so the negative offset drops the shadow below and to the right.
          AddText(atlas, count, glm::vec2(size, -size), style.effectColour);
        } else if (style.effect == TextEffect::Outline) {
          // Eight shifted copies plus the face cost nine quads, or 54 vertices, per glyph.
          for (const glm::vec2& direction : kOutline) AddText(atlas, count, direction * size, style.effectColour);
        }
        // The face goes in last because, with no depth test, later quads cover earlier ones.
        AddText(atlas, count, glm::vec2(0.0f), command.colour);
        break;
      }
    }
  }
  if (vertices.empty()) return;

  TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer));
  const std::size_t bytes = vertices.size() * sizeof(Vertex);
  // Grows at least twofold: at capacity 600, 700 vertices give 1200 and 1500 give 1500.
  if (vertices.size() > vertexCapacity) vertexCapacity = std::max(vertices.size(), 2 * vertexCapacity);
  // A fresh store each frame, so the driver need not wait for last frame's draws to finish with it.
  TUMBLE_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity * sizeof(Vertex)), nullptr,
                         GL_STREAM_DRAW));
  TUMBLE_GL(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data()));

  TUMBLE_GL(glDisable(GL_DEPTH_TEST));
  TUMBLE_GL(glDisable(GL_CULL_FACE));
  TUMBLE_GL(glEnable(GL_BLEND));
  // Colours are not premultiplied here, so the source is weighted by its alpha. Alpha itself uses
  // a factor of one: 0.5 over an opaque 1 gives 0.5 + 0.5 = 1, where a factor of SRC_ALPHA would
  // leave 0.75 in the target.
  TUMBLE_GL(glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
  TUMBLE_GL(glUseProgram(program.Id()));
  TUMBLE_GL(glUniform2f(screenSizeUniform, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y)));
  TUMBLE_GL(glUniform1i(textureUniform, 0));
  TUMBLE_GL(glActiveTexture(GL_TEXTURE0));
  TUMBLE_GL(glBindVertexArray(vertexArray));
  for (const Run& run : runs) {
    TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, run.texture));
    TUMBLE_GL(glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex), static_cast<GLsizei>(run.vertexCount)));
  }
  TUMBLE_GL(glBindVertexArray(0));
  TUMBLE_GL(glDisable(GL_BLEND));
}

}  // namespace tumble
