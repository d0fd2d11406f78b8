/*
 * Turns a frame's effect batches into blended draw calls. Draw sends both vertex streams to the
 * GPU through Upload, sets the state and uniforms, then walks the batches in their given order,
 * switching program and vertex array only when the kind changes. TextureFor supplies each batch's
 * picture, running it through Bled the first time its serial is seen. Quads need BindQuads before
 * each draw, because their attribute pointers move with the batch; ribbon pointers are fixed once
 * in the constructor.
 */
#include "render/GlEffectRenderer.h"

#include "render/GlCheck.h"
#include "render/Texture.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace tumble {

namespace {

// Passes of clear-texel filling: enough to cover what the smaller mip levels average in.
constexpr int kBleedPasses = 8;

// aRight and aUp reach from the centre to the edges, so the corner at side (-1, 1) lies at centre
// - right + up. Vertex 2, for example, gives corner (0, 1), that side, and vUv (0, 0), the start
// of the picture's top row.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aRight;
layout(location = 2) in vec3 aUp;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
  // Four corners as a strip: (0,0) (1,0) (0,1) (1,1).
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vec2 side = corner * 2.0 - 1.0;
  // Pictures' rows run from the top down.
  vUv = vec2(corner.x, 1.0 - corner.y);
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aCentre + side.x * aRight + side.y * aUp, 1.0);
}
)";

// Positions arrive in world space, so only the camera transform is applied. The outputs carry the
// same names and types as in kQuadVertex, which lets kFragment link with either.
constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Writes premultiplied colour: blending is ONE / ONE_MINUS_SRC_ALPHA (alpha) or ONE / ONE (additive).
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uPicture;
out vec4 outColour;
void main() {
  vec4 texel = texture(uPicture, vUv);
  float alpha = texel.a * vColour.a;
  if (alpha <= 0.002) discard;
  vec3 colour = texel.rgb * vColour.rgb;
#ifdef ENCODE_SRGB
  colour = EncodeSrgb(colour);
#endif
  outColour = vec4(colour * alpha, alpha);
}
)";

// The version line has to come first in GLSL, and the define has to stand before kFragment tests
// it. EncodeSrgb is put in even when encoding is off; it is then simply not called.
std::optional<GlProgram> Build(const char* name, const char* vertex, bool encode) {
  const std::string head = std::string("#version 330 core\n") + (encode ? "#define ENCODE_SRGB\n" : "");
  const std::string vertexSource = head + vertex;
  const std::string fragmentSource = head + kGlslEncodeSrgb + kFragment;
  return GlProgram::Build(name, vertexSource.c_str(), fragmentSource.c_str());
}

// RGBA copy of `texture` whose clear texels take the colour of a covered neighbour, pass by pass.
std::vector<std::uint8_t> Bled(const Texture& texture) {
  const int w = texture.Width();
  const int h = texture.Height();
  // Byte offset of a texel's red: with w = 16, texel (3, 2) starts at 4 * (2 * 16 + 3) = 140.
  const auto at = [w](int x, int y) { return 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)); };
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  texture.Paint();
  const std::span<const std::uint8_t> source = texture.Pixels();
  // A coverage picture becomes white with that alpha. Its colour is the same everywhere, clear
  // texels included, so there is nothing to bleed.
  if (texture.PixelFormat() == Texture::Format::Alpha8) {
    for (std::size_t i = 0; i < source.size(); ++i) {
      rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
      rgba[4 * i + 3] = source[i];
    }
    return rgba;
  }
  std::copy(source.begin(), source.end(), rgba.begin());
  std::vector<std::uint8_t> filled(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < filled.size(); ++i) filled[i] = rgba[4 * i + 3] > 0 ? 1 : 0;
  // Each pass reads filled and marks in next. With one array, a texel filled early in the scan
  // would feed its right and lower neighbours in the same pass, and the colour would run across
  // the picture instead of growing one texel all round.
  std::vector<std::uint8_t> next = filled;
  for (int pass = 0; pass < kBleedPasses; ++pass) {
    bool changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t self = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        if (filled[self] != 0) continue;
        int sum[3] = {0, 0, 0};
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (filled[static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx)] == 0) continue;
            for (int c = 0; c < 3; ++c) sum[c] += rgba[at(nx, ny) + static_cast<std::size_t>(c)];
            ++n;
          }
        }
        if (n == 0) continue;
        // Integer mean of the filled neighbours: reds of 200 and 101 give 301 / 2 = 150. Alpha
        // stays 0, so the texel remains invisible and only its colour counts in filtering.
        for (int c = 0; c < 3; ++c) rgba[at(x, y) + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(sum[c] / n);
        next[self] = 1;
        changed = true;
      }
    }
    filled = next;
    // No texel gained a colour, so later passes would change nothing either.
    if (!changed) break;
  }
  return rgba;
}

}  // namespace

std::unique_ptr<GlEffectRenderer> GlEffectRenderer::Create(bool encodeSrgb) {
  std::optional<GlProgram> quads = Build("effect quads", kQuadVertex, encodeSrgb);
  std::optional<GlProgram> ribbons = Build("effect ribbons", kRibbonVertex, encodeSrgb);
  if (!quads || !ribbons) return nullptr;
  return std::unique_ptr<GlEffectRenderer>(new GlEffectRenderer(std::move(*quads), std::move(*ribbons)));
}

GlEffectRenderer::GlEffectRenderer(GlProgram quads, GlProgram ribbons)
    : quadProgram(std::move(quads)), ribbonProgram(std::move(ribbons)) {
  quadViewProjection = quadProgram.Uniform("uViewProjection");
  quadPicture = quadProgram.Uniform("uPicture");
  ribbonViewProjection = ribbonProgram.Uniform("uViewProjection");
  ribbonPicture = ribbonProgram.Uniform("uPicture");

  TUMBLE_GL(glGenVertexArrays(1, &quadArray));
  TUMBLE_GL(glGenBuffers(1, &quadBuffer));
  TUMBLE_GL(glBindVertexArray(quadArray));
  // All four quad attributes advance once per instance, not per corner. No pointers are set here;
  // BindQuads must set them before any quad draw.
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    TUMBLE_GL(glEnableVertexAttribArray(attribute));
    TUMBLE_GL(glVertexAttribDivisor(attribute, 1));
  }
  TUMBLE_GL(glGenVertexArrays(1, &ribbonArray));
  TUMBLE_GL(glGenBuffers(1, &ribbonBuffer));
  TUMBLE_GL(glBindVertexArray(ribbonArray));
  // glVertexAttribPointer records the buffer bound at that moment, so this bind comes before the
  // pointers. Upload later gives the same buffer name a new store, which leaves these pointers
  // valid.
  TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer));
  const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
  TUMBLE_GL(glEnableVertexAttribArray(0));
  TUMBLE_GL(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(RibbonVertex, position))));
  TUMBLE_GL(glEnableVertexAttribArray(1));
  TUMBLE_GL(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RibbonVertex, uv))));
  TUMBLE_GL(glEnableVertexAttribArray(2));
  TUMBLE_GL(glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(RibbonVertex, colour))));
  TUMBLE_GL(glBindVertexArray(0));
}

GlEffectRenderer::~GlEffectRenderer() {
  for (const auto& [serial, name] : uploaded) TUMBLE_GL(glDeleteTextures(1, &name));
  TUMBLE_GL(glDeleteBuffers(1, &quadBuffer));
  TUMBLE_GL(glDeleteBuffers(1, &ribbonBuffer));
  TUMBLE_GL(glDeleteVertexArrays(1, &quadArray));
  TUMBLE_GL(glDeleteVertexArrays(1, &ribbonArray));
}

// A miss leaves the new texture bound and a hit binds nothing, so the caller binds the returned
// name itself. Pixels are read only on the first call for a serial; later changes under the same
// serial are not picked up.
std::uint32_t GlEffectRenderer::TextureFor(const Texture& texture) {
  const auto found = uploaded.find(texture.Serial());
  if (found != uploaded.end()) return found->second;
  const std::vector<std::uint8_t> rgba = Bled(texture);
  GLuint name = 0;
  TUMBLE_GL(glGenTextures(1, &name));
  TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, name));
  TUMBLE_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
  // Stored as sRGB so that sampling and filtering happen in linear light, as the scene is lit.
  TUMBLE_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, rgba.data()));
  // The smaller levels average in the colour of clear texels too, which is why Bled has to run
  // before the upload.
  TUMBLE_GL(glGenerateMipmap(GL_TEXTURE_2D));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  uploaded.emplace(texture.Serial(), name);
  return name;
}

void GlEffectRenderer::Upload(const RenderFrame& frame) {
  // Fresh stores each frame, so the driver need not wait for the last frame's draws.
  if (!frame.effectQuads.empty()) {
    // The capacity never shrinks: 300 quads raise it from 256 to 300, and a later frame of 100
    // still allocates 300. Only the used front part is then filled.
    quadCapacity = std::max<std::size_t>({frame.effectQuads.size(), quadCapacity, 256});
    TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, quadBuffer));
    TUMBLE_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity * sizeof(EffectQuad)), nullptr,
                           GL_STREAM_DRAW));
    TUMBLE_GL(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(frame.effectQuads.size_bytes()),
                              frame.effectQuads.data()));
  }
  if (!frame.ribbonVertices.empty()) {
    ribbonCapacity = std::max<std::size_t>({frame.ribbonVertices.size(), ribbonCapacity, 256});
    TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer));
    TUMBLE_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbonCapacity * sizeof(RibbonVertex)), nullptr,
                           GL_STREAM_DRAW));
    TUMBLE_GL(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(frame.ribbonVertices.size_bytes()),
                              frame.ribbonVertices.data()));
  }
}

// Needs quadArray bound, since attribute pointers are stored in the bound vertex array. A batch
// with first = 10 skips ten whole quads, so instance 0 of its draw reads quad 10.
void GlEffectRenderer::BindQuads(std::uint32_t first) const {
  // GL 3.3 draws have no base instance: the per-instance pointers start at the batch instead.
  TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, quadBuffer));
  const auto stride = static_cast<GLsizei>(sizeof(EffectQuad));
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(EffectQuad);
  TUMBLE_GL(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(EffectQuad, centre))));
  TUMBLE_GL(glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(EffectQuad, halfRight))));
  TUMBLE_GL(glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(EffectQuad, halfUp))));
  TUMBLE_GL(glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(EffectQuad, colour))));
}

void GlEffectRenderer::Draw(const RenderFrame& frame) {
  if (!frame.hasCamera || frame.effectBatches.empty()) return;
  Upload(frame);
  const glm::mat4 viewProjection = frame.projection * frame.view;
  TUMBLE_GL(glEnable(GL_DEPTH_TEST));
  TUMBLE_GL(glDepthFunc(GL_LEQUAL));
  // Effects do not hide one another through depth, so where they overlap, batch order decides the
  // result.
  TUMBLE_GL(glDepthMask(GL_FALSE));
  TUMBLE_GL(glDisable(GL_CULL_FACE));
  TUMBLE_GL(glEnable(GL_BLEND));
  TUMBLE_GL(glActiveTexture(GL_TEXTURE0));
  for (GLuint program : {quadProgram.Id(), ribbonProgram.Id()}) {
    TUMBLE_GL(glUseProgram(program));
    const bool quads = program == quadProgram.Id();
    TUMBLE_GL(glUniformMatrix4fv(quads ? quadViewProjection : ribbonViewProjection, 1, GL_FALSE,
                                 glm::value_ptr(viewProjection)));
    TUMBLE_GL(glUniform1i(quads ? quadPicture : ribbonPicture, 0));
  }
  // No program has the id 0, so the first batch that draws binds its program and vertex array,
  // even though the loop above left the ribbon program in use.
  GLuint current = 0;
  for (const EffectBatch& batch : frame.effectBatches) {
    if (batch.count == 0 || batch.texture == nullptr) continue;
    const bool quads = batch.kind == EffectBatch::Kind::Quads;
    const GLuint program = quads ? quadProgram.Id() : ribbonProgram.Id();
    if (program != current) {
      TUMBLE_GL(glUseProgram(program));
      TUMBLE_GL(glBindVertexArray(quads ? quadArray : ribbonArray));
      current = program;
    }
    // Colour is already multiplied by alpha, hence a source factor of one. For colour 0.3 with
    // alpha 0.6 over 0.5, alpha blending gives 0.3 + 0.5 * 0.4 = 0.5 and additive gives 0.8.
    TUMBLE_GL(glBlendFunc(GL_ONE, batch.blend == EffectBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA));
    TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, TextureFor(*batch.texture)));
    if (quads) {
      BindQuads(batch.first);
      TUMBLE_GL(glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.count)));
    } else {
      // Here first counts vertices, not quads. The whole batch is one strip, so its vertices are
      // joined throughout; fewer than three draw nothing.
      TUMBLE_GL(glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count)));
    }
  }
  TUMBLE_GL(glBindVertexArray(0));
  TUMBLE_GL(glDisable(GL_BLEND));
  // glClear obeys the depth mask, so leaving it off would keep a later clear from resetting depth.
  TUMBLE_GL(glDepthMask(GL_TRUE));
  TUMBLE_GL(glDepthFunc(GL_LESS));
}

}  // namespace tumble
