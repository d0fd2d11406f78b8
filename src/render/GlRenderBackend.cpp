#include "render/GlRenderBackend.h"

#include "render/GlCheck.h"
#include "render/MeshLibrary.h"
#include "render/Overlay2D.h"

#include "engine/Log.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace tumble {

namespace {

constexpr int kWantedSamples = 4;
// Depth bits an output needs for low quality to draw straight into it.
constexpr int kDirectDepthBits = 24;
// Texels of the shadow map that a receiving surface is pushed along its normal before the lookup.
constexpr float kNormalOffsetTexels = 1.5f;
// glPolygonOffset for the depth pass: the slope-scaled part follows steep surfaces, the constant part
// covers rounding.
constexpr float kSlopeBias = 2.0f;
constexpr float kConstantBias = 2.0f;

// Attribute locations shared by the scene and depth programs.
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kModel = 2;   // four columns: 2..5
constexpr GLuint kColour = 6;

// Every program starts with this line; sources are put together from the parts below.
constexpr const char* kVersion = "#version 330 core\n";

constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColour;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 linear = mat3(model);
  // For a rotation times a scale, the inverse transpose is the matrix itself divided by the squared
  // scales, which saves an inverse per vertex.
  vec3 scaleSquared = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
  vNormal = linear * (aNormal / scaleSquared);
  vWorld = world.xyz;
  vColour = aColour.rgb;
  gl_Position = uViewProjection * world;
}
)";

// The scene fragment shader follows kGlslEncodeSrgb; low quality defines ENCODE_SRGB and FOUR_SHADOW_TAPS
// before both.
constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColour;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPosition;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uNormalOffset;
uniform float uShadowDistance;
out vec4 outColour;

const float kRim = 0.35;

float SunVisibility(vec3 normal) {
  vec4 projected = uShadowMatrix * vec4(vWorld + normal * uNormalOffset, 1.0);
  vec3 coord = projected.xyz / projected.w;
  if (coord.z >= 1.0) return 1.0;
  float sum = 0.0;
#ifdef FOUR_SHADOW_TAPS
  // Four taps half a texel apart on the coarser map of low quality: the filter spans about as many
  // centimetres as the 3×3 below does on the finer map, for less than half the lookups.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      sum += texture(uShadowMap, vec3(coord.xy + (vec2(x, y) - 0.5) * uShadowTexel, coord.z));
    }
  }
  float visibility = sum / 4.0;
#else
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      sum += texture(uShadowMap, vec3(coord.xy + vec2(x, y) * uShadowTexel, coord.z));
    }
  }
  float visibility = sum / 9.0;
#endif
  // Shadows fade out before the edge of the covered distance instead of stopping at a line.
  float fade = smoothstep(0.85 * uShadowDistance, uShadowDistance, distance(vWorld, uCameraPosition));
  return mix(visibility, 1.0, fade);
}

void main() {
  vec3 normal = normalize(vNormal);
  float facing = max(dot(normal, -uSunDirection), 0.0);
  float visibility = facing > 0.0 ? SunVisibility(normal) : 0.0;
  vec3 ambient = mix(uGround, uSky, normal.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  // A sky-coloured rim on the sides of bodies (not on floors or tops) keeps them apart from the ground.
  float rim = kRim * pow(1.0 - max(dot(normal, toEye), 0.0), 3.0) * (1.0 - abs(normal.y));
  vec3 light = ambient + uSunLight * (facing * visibility) + uSky * rim;
#ifdef ENCODE_SRGB
  outColour = vec4(EncodeSrgb(vColour * light), 1.0);
#else
  outColour = vec4(vColour * light, 1.0);
#endif
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

constexpr const char* kEncodeVertex = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Follows kGlslEncodeSrgb.
constexpr const char* kEncodeFragment = R"(
uniform sampler2D uScene;
uniform vec2 uScale;  // scene texels per output pixel: below 1 when the scene is drawn smaller
out vec4 outColour;
void main() { outColour = vec4(EncodeSrgb(texelFetch(uScene, ivec2(gl_FragCoord.xy * uScale), 0).rgb), 1.0); }
)";

// GL_FRAMEBUFFER_COMPLETE, or what is wrong with the bound framebuffer.
GLenum FramebufferStatus() {
  GLenum status = GL_FRAMEBUFFER_COMPLETE;
  TUMBLE_GL(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
  return status;
}

// The same curve as kGlslEncodeSrgb, for the clear colour of a target that holds encoded values.
float EncodeSrgb(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

std::optional<GlProgram> BuildProgram(std::string_view name, std::initializer_list<const char*> vertex,
                                      std::initializer_list<const char*> fragment) {
  std::string vertexSource;
  for (const char* part : vertex) vertexSource += part;
  std::string fragmentSource;
  for (const char* part : fragment) fragmentSource += part;
  return GlProgram::Build(name, vertexSource.c_str(), fragmentSource.c_str());
}

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::optional<RenderQuality> wanted) {
  // With no current context glGetString answers nullptr rather than failing.
  const GLubyte* version = glGetString(GL_VERSION);
  if (version == nullptr) {
    Log::Error("GlRenderBackend: no current GL context");
    return nullptr;
  }
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    Log::Error("GlRenderBackend: needs desktop OpenGL 3.3 core; the context is '{}'",
               reinterpret_cast<const char*>(version));
    return nullptr;
  }
  const GLubyte* rendererName = glGetString(GL_RENDERER);
  const std::string_view renderer =
      rendererName != nullptr ? reinterpret_cast<const char*>(rendererName) : std::string_view("unknown renderer");
  const RenderQuality quality = wanted.value_or(AutomaticQuality(renderer));
  if (!wanted) {
    Log::Info("GlRenderBackend: {} quality on {}{}", QualityName(quality), renderer,
              quality == RenderQuality::Low ? ", a software rasterizer" : "");
  }

  const bool low = quality == RenderQuality::Low;
  const char* lowDefines = low ? "#define ENCODE_SRGB\n#define FOUR_SHADOW_TAPS\n" : "";
  std::optional<GlProgram> lit =
      BuildProgram("scene", {kVersion, kSceneVertex}, {kVersion, lowDefines, kGlslEncodeSrgb, kSceneFragment});
  std::optional<GlProgram> depth = BuildProgram("shadow depth", {kVersion, kDepthVertex}, {kVersion, kDepthFragment});
  // Low quality shades straight to sRGB and has no encode pass.
  std::optional<GlProgram> encode;
  if (!low) encode = BuildProgram("sRGB encode", {kVersion, kEncodeVertex}, {kVersion, kGlslEncodeSrgb, kEncodeFragment});
  // Low quality draws into encoded targets: the effects encode as the scene shader does.
  std::unique_ptr<GlEffectRenderer> effects = GlEffectRenderer::Create(low);
  std::unique_ptr<GlOverlayRenderer> overlay = GlOverlayRenderer::Create();
  if (!lit || !depth || (!low && !encode) || effects == nullptr || overlay == nullptr) return nullptr;
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(quality, std::move(*lit), std::move(*depth),
                                                              std::move(encode), std::move(effects),
                                                              std::move(overlay)));
}

GlRenderBackend::GlRenderBackend(RenderQuality chosen, GlProgram lit, GlProgram depth, std::optional<GlProgram> encode,
                                 std::unique_ptr<GlEffectRenderer> effectRenderer,
                                 std::unique_ptr<GlOverlayRenderer> overlayRenderer)
    : quality(chosen),
      sceneProgram(std::move(lit)),
      depthProgram(std::move(depth)),
      encodeProgram(std::move(encode)),
      effects(std::move(effectRenderer)),
      overlay(std::move(overlayRenderer)) {
  scene.viewProjection = sceneProgram.Uniform("uViewProjection");
  scene.sunDirection = sceneProgram.Uniform("uSunDirection");
  scene.sunLight = sceneProgram.Uniform("uSunLight");
  scene.sky = sceneProgram.Uniform("uSky");
  scene.ground = sceneProgram.Uniform("uGround");
  scene.cameraPosition = sceneProgram.Uniform("uCameraPosition");
  scene.shadowMatrix = sceneProgram.Uniform("uShadowMatrix");
  scene.shadowMap = sceneProgram.Uniform("uShadowMap");
  scene.shadowTexel = sceneProgram.Uniform("uShadowTexel");
  scene.normalOffset = sceneProgram.Uniform("uNormalOffset");
  scene.shadowDistance = sceneProgram.Uniform("uShadowDistance");
  depthViewProjection = depthProgram.Uniform("uViewProjection");
  if (encodeProgram) {
    encodeSource = encodeProgram->Uniform("uScene");
    encodeScale = encodeProgram->Uniform("uScale");
  }
  GLint renderbufferSide = 0;
  GLint textureSide = 0;
  TUMBLE_GL(glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferSide));
  TUMBLE_GL(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSide));
  maxTargetSide = std::min(renderbufferSide, textureSide);

  if (quality == RenderQuality::High) {
    GLint maxSamples = 1;
    TUMBLE_GL(glGetIntegerv(GL_MAX_SAMPLES, &maxSamples));
    samples = std::clamp(static_cast<int>(maxSamples), 1, kWantedSamples);
  } else {
    samples = 1;
  }

  TUMBLE_GL(glGenBuffers(1, &instanceBuffer));
  TUMBLE_GL(glGenVertexArrays(1, &emptyVertexArray));
  TUMBLE_GL(glGenFramebuffers(1, &shadowFramebuffer));
}

GlRenderBackend::~GlRenderBackend() {
  for (const GpuMesh& mesh : meshes) {
    TUMBLE_GL(glDeleteVertexArrays(1, &mesh.vertexArray));
    TUMBLE_GL(glDeleteBuffers(1, &mesh.vertexBuffer));
    TUMBLE_GL(glDeleteBuffers(1, &mesh.indexBuffer));
  }
  ReleaseTargets();
  TUMBLE_GL(glDeleteFramebuffers(1, &shadowFramebuffer));
  TUMBLE_GL(glDeleteTextures(1, &shadowTexture));
  TUMBLE_GL(glDeleteVertexArrays(1, &emptyVertexArray));
  TUMBLE_GL(glDeleteBuffers(1, &instanceBuffer));
}

int GlRenderBackend::ShadowMapSize(glm::ivec2 viewportSize) const {
  if (quality == RenderQuality::High) return RenderFrame::kShadowMapSize;
  // One shadow texel per pixel of the view's longer side, in steps of 256, within 512..2048: a map that
  // costs as much to clear and store as the view does. It spans the whole shadowed view, more than the
  // screen shows around the player, so a texel there covers two or three pixels; the scene shader's four
  // taps spread an edge over about as many centimetres as high quality's nine do on 2048².
  const int longer = std::max(viewportSize.x, viewportSize.y);
  return std::clamp((longer + 255) / 256 * 256, 512, RenderFrame::kShadowMapSize);
}

void GlRenderBackend::EnsureShadowMap(int size) {
  if (size == shadowMapSize) return;
  TUMBLE_GL(glDeleteTextures(1, &shadowTexture));
  shadowMapSize = size;
  TUMBLE_GL(glGenTextures(1, &shadowTexture));
  TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, shadowTexture));
  TUMBLE_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr));
  // Linear filtering of a compared lookup gives a 2×2 percentage-closer filter per tap.
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL));
  // Outside the map everything is lit.
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER));
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  TUMBLE_GL(glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border));
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer));
  TUMBLE_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0));
  TUMBLE_GL(glDrawBuffer(GL_NONE));
  TUMBLE_GL(glReadBuffer(GL_NONE));
  if (const GLenum status = FramebufferStatus(); status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("GL: the shadow map framebuffer is incomplete (0x{:04X})", status);
  }
}

void GlRenderBackend::UploadMeshes(const RenderFrame& frame) {
  if (frame.meshes == nullptr) return;
  while (meshes.size() < frame.meshes->Count()) {
    const PrimitiveMesh& source = frame.meshes->Mesh(static_cast<std::uint32_t>(meshes.size()));
    GpuMesh& mesh = meshes.emplace_back();
    mesh.indexCount = static_cast<std::int32_t>(source.indices.size());
    TUMBLE_GL(glGenVertexArrays(1, &mesh.vertexArray));
    TUMBLE_GL(glGenBuffers(1, &mesh.vertexBuffer));
    TUMBLE_GL(glGenBuffers(1, &mesh.indexBuffer));
    TUMBLE_GL(glBindVertexArray(mesh.vertexArray));
    TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer));
    TUMBLE_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.vertices.size() * sizeof(PrimitiveMesh::Vertex)),
                           source.vertices.data(), GL_STATIC_DRAW));
    TUMBLE_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer));
    TUMBLE_GL(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.indices.size() * sizeof(std::uint32_t)),
                           source.indices.data(), GL_STATIC_DRAW));
    const auto stride = static_cast<GLsizei>(sizeof(PrimitiveMesh::Vertex));
    TUMBLE_GL(glEnableVertexAttribArray(kPosition));
    TUMBLE_GL(glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offsetof(PrimitiveMesh::Vertex, position))));
    TUMBLE_GL(glEnableVertexAttribArray(kNormal));
    TUMBLE_GL(glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offsetof(PrimitiveMesh::Vertex, normal))));
    // The instance attributes' pointers are set per batch (BindInstances); only their rate is fixed here.
    for (GLuint column = 0; column < 4; ++column) {
      TUMBLE_GL(glEnableVertexAttribArray(kModel + column));
      TUMBLE_GL(glVertexAttribDivisor(kModel + column, 1));
    }
    TUMBLE_GL(glEnableVertexAttribArray(kColour));
    TUMBLE_GL(glVertexAttribDivisor(kColour, 1));
    TUMBLE_GL(glBindVertexArray(0));
  }
}

void GlRenderBackend::UploadInstances(const RenderFrame& frame) {
  TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer));
  if (frame.instances.size() > instanceCapacity || instanceCapacity == 0) {
    instanceCapacity = std::max<std::size_t>({frame.instances.size(), 2 * instanceCapacity, 64});
  }
  // A fresh store each frame, so the driver need not wait for last frame's draws to finish with it.
  TUMBLE_GL(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(MeshInstance)), nullptr,
                         GL_STREAM_DRAW));
  if (!frame.instances.empty()) {
    TUMBLE_GL(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(frame.instances.size_bytes()),
                              frame.instances.data()));
  }
}

void GlRenderBackend::BindInstances(std::uint32_t firstInstance) const {
  // Expects the mesh's vertex array bound; points its per-instance attributes at this batch's range.
  TUMBLE_GL(glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer));
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column) {
    const std::size_t offset = base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4);
    TUMBLE_GL(glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset)));
  }
  TUMBLE_GL(glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(MeshInstance, colour))));
}

void GlRenderBackend::ReleaseTargets() {
  TUMBLE_GL(glDeleteFramebuffers(1, &sceneFramebuffer));
  TUMBLE_GL(glDeleteRenderbuffers(1, &sceneColour));
  TUMBLE_GL(glDeleteRenderbuffers(1, &sceneDepth));
  TUMBLE_GL(glDeleteFramebuffers(1, &resolveFramebuffer));
  TUMBLE_GL(glDeleteTextures(1, &resolveTexture));
  sceneFramebuffer = sceneColour = sceneDepth = resolveFramebuffer = resolveTexture = 0;
  targetSize = {0, 0};
}

std::size_t GlRenderBackend::TargetBytesPerPixel() const {
  // Colour (half floats at high quality, bytes at low) and 24-bit depth (stored in 32) per sample, and
  // at high quality the resolved colour.
  const std::size_t perSample = (quality == RenderQuality::High ? 8 : 4) + 4;
  const std::size_t resolve = quality == RenderQuality::High ? 8 : 0;
  return perSample * static_cast<std::size_t>(std::max(samples, 1)) + resolve;
}

bool GlRenderBackend::EnsureTargets(glm::ivec2 outputPixels) {
  const glm::ivec2 wanted =
      ChooseRenderTargetSize(outputPixels, {.maxSide = maxTargetSide,
                                            .bytesPerPixel = TargetBytesPerPixel(),
                                            .budgetBytes = targetBudget});
  if (wanted == targetSize) return true;
  if (wanted == failedTargetSize) return false;  // tried already and said so: not again every frame
  if (wanted != outputPixels && wanted != cappedTargetSize) {
    cappedTargetSize = wanted;
    Log::Info("GL: drawing the scene at {}x{} and scaling it up to the {}x{} output (the GL limit is {}, the "
              "memory budget {} MB)",
              wanted.x, wanted.y, outputPixels.x, outputPixels.y, maxTargetSide, targetBudget >> 20);
  }
  // A driver may still refuse a size within its limits (out of memory): halve until it takes one.
  for (glm::ivec2 size = wanted;; size = glm::max(size / 2, glm::ivec2(1))) {
    const GLenum status = BuildTargets(size);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
      if (size != wanted) {
        Log::Error("GL: the scene's render targets failed at {}x{}; drawing it at {}x{}", wanted.x, wanted.y, size.x,
                   size.y);
      }
      return true;
    }
    if (size == glm::ivec2(1)) {
      ReleaseTargets();
      failedTargetSize = wanted;
      Log::Error("GL: the scene's render targets cannot be made (0x{:04X}); the scene is not drawn", status);
      return false;
    }
  }
}

GLenum GlRenderBackend::BuildTargets(glm::ivec2 size) {
  ReleaseTargets();
  targetSize = size;
  const bool high = quality == RenderQuality::High;
  // A count of 1 may be rounded up to the driver's smallest multisampled count; 0 is a plain target.
  const int storedSamples = samples > 1 ? samples : 0;
  // High quality keeps the lighting linear in half floats until the encode pass; low quality stores what
  // the scene shader encoded, 8 bits a channel, as the window does.
  TUMBLE_GL(glGenRenderbuffers(1, &sceneColour));
  TUMBLE_GL(glBindRenderbuffer(GL_RENDERBUFFER, sceneColour));
  TUMBLE_GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, storedSamples, high ? GL_RGBA16F : GL_RGBA8, size.x,
                                             size.y));
  TUMBLE_GL(glGenRenderbuffers(1, &sceneDepth));
  TUMBLE_GL(glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth));
  TUMBLE_GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, storedSamples, GL_DEPTH_COMPONENT24, size.x, size.y));
  TUMBLE_GL(glGenFramebuffers(1, &sceneFramebuffer));
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer));
  TUMBLE_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour));
  TUMBLE_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth));
  const GLenum status = FramebufferStatus();
  if (status != GL_FRAMEBUFFER_COMPLETE || !high) return status;

  TUMBLE_GL(glGenTextures(1, &resolveTexture));
  TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, resolveTexture));
  TUMBLE_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.x, size.y, 0, GL_RGBA, GL_HALF_FLOAT, nullptr));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  TUMBLE_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
  TUMBLE_GL(glGenFramebuffers(1, &resolveFramebuffer));
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer));
  TUMBLE_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture, 0));
  return FramebufferStatus();
}

bool GlRenderBackend::OutputHasDepth() const {
  // The window's own buffers are named GL_DEPTH; a framebuffer object's, GL_DEPTH_ATTACHMENT.
  const GLenum attachment = output == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
  GLint type = GL_NONE;
  TUMBLE_GL(glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type));
  if (type == GL_NONE) return false;
  GLint bits = 0;
  TUMBLE_GL(glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits));
  // 16 bits leave centimetres between depths at the camera's distance: eyes and beaks would flicker.
  return bits >= kDirectDepthBits;
}

void GlRenderBackend::ClearShadowMap() {
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer));
  TUMBLE_GL(glViewport(0, 0, shadowMapSize, shadowMapSize));
  TUMBLE_GL(glDepthMask(GL_TRUE));
  TUMBLE_GL(glClear(GL_DEPTH_BUFFER_BIT));
}

void GlRenderBackend::DrawShadowMap(const RenderFrame& frame) {
  ClearShadowMap();
  TUMBLE_GL(glEnable(GL_DEPTH_TEST));
  TUMBLE_GL(glDepthFunc(GL_LESS));
  // Only the faces toward the sun cast: that halves the work, and planes, which face up, still cast
  // under any sun from above. Casters nearer the sun than the map's near plane are clamped onto it
  // rather than lost.
  TUMBLE_GL(glEnable(GL_CULL_FACE));
  TUMBLE_GL(glCullFace(GL_BACK));
  TUMBLE_GL(glFrontFace(GL_CW));
  TUMBLE_GL(glEnable(GL_DEPTH_CLAMP));
  TUMBLE_GL(glEnable(GL_POLYGON_OFFSET_FILL));
  TUMBLE_GL(glPolygonOffset(kSlopeBias, kConstantBias));
  TUMBLE_GL(glUseProgram(depthProgram.Id()));
  const glm::mat4 lightViewProjection = frame.shadow.projection * frame.shadow.view;
  TUMBLE_GL(glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection)));
  for (const MeshBatch& batch : frame.shadowBatches) {
    // A level coarser than on the screen: shadow edges are soft, and vertices are most of the cost here.
    const GpuMesh& mesh = meshes[frame.meshes->Coarser(batch.mesh)];
    TUMBLE_GL(glBindVertexArray(mesh.vertexArray));
    BindInstances(batch.firstInstance);
    TUMBLE_GL(glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                      static_cast<GLsizei>(batch.instanceCount)));
  }
  TUMBLE_GL(glDisable(GL_POLYGON_OFFSET_FILL));
  TUMBLE_GL(glDisable(GL_DEPTH_CLAMP));
  TUMBLE_GL(glDisable(GL_CULL_FACE));
}

void GlRenderBackend::DrawScene(const RenderFrame& frame, std::uint32_t target, glm::ivec2 size) {
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, target));
  TUMBLE_GL(glViewport(0, 0, size.x, size.y));
  // At low quality the scene shader encodes; a driver-side encode on top (into a window that is sRGB
  // capable) would encode twice.
  TUMBLE_GL(glDisable(GL_FRAMEBUFFER_SRGB));
  const bool encoded = quality == RenderQuality::Low;
  const glm::vec3& linear = frame.lighting.backgroundColour;
  const glm::vec3 background =
      encoded ? glm::vec3(EncodeSrgb(linear.r), EncodeSrgb(linear.g), EncodeSrgb(linear.b)) : linear;
  TUMBLE_GL(glClearColor(background.r, background.g, background.b, 1.0f));
  TUMBLE_GL(glDepthMask(GL_TRUE));
  TUMBLE_GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  if (!frame.hasCamera) return;
  if (!frame.batches.empty()) DrawMeshes(frame);
  effects->Draw(frame);
}

void GlRenderBackend::DrawMeshes(const RenderFrame& frame) {
  TUMBLE_GL(glEnable(GL_DEPTH_TEST));
  TUMBLE_GL(glDepthFunc(GL_LESS));
  TUMBLE_GL(glDisable(GL_BLEND));
  // Meshes wind clockwise seen from outside (left-handed axes, see PrimitiveMesh).
  TUMBLE_GL(glEnable(GL_CULL_FACE));
  TUMBLE_GL(glCullFace(GL_BACK));
  TUMBLE_GL(glFrontFace(GL_CW));
  if (samples > 1) TUMBLE_GL(glEnable(GL_MULTISAMPLE));
  TUMBLE_GL(glUseProgram(sceneProgram.Id()));
  const LightingSettings& light = frame.lighting;
  const glm::mat4 viewProjection = frame.projection * frame.view;
  // Clip space (-1..1) to shadow-map texture space (0..1).
  const glm::mat4 toTexture = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)), glm::vec3(0.5f));
  const glm::mat4 shadowMatrix = toTexture * frame.shadow.projection * frame.shadow.view;
  const glm::vec3 sunLight = light.sunColour * light.sunIntensity;
  TUMBLE_GL(glUniformMatrix4fv(scene.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection)));
  TUMBLE_GL(glUniform3fv(scene.sunDirection, 1, glm::value_ptr(light.sunDirection)));
  TUMBLE_GL(glUniform3fv(scene.sunLight, 1, glm::value_ptr(sunLight)));
  TUMBLE_GL(glUniform3fv(scene.sky, 1, glm::value_ptr(light.skyColour)));
  TUMBLE_GL(glUniform3fv(scene.ground, 1, glm::value_ptr(light.groundColour)));
  TUMBLE_GL(glUniform3fv(scene.cameraPosition, 1, glm::value_ptr(frame.cameraPosition)));
  TUMBLE_GL(glUniformMatrix4fv(scene.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix)));
  TUMBLE_GL(glUniform1f(scene.shadowTexel, 1.0f / static_cast<float>(shadowMapSize)));
  TUMBLE_GL(glUniform1f(scene.normalOffset, kNormalOffsetTexels * frame.shadow.texelSize));
  TUMBLE_GL(glUniform1f(scene.shadowDistance, std::max(light.shadowDistance, 0.01f)));
  TUMBLE_GL(glUniform1i(scene.shadowMap, 0));
  TUMBLE_GL(glActiveTexture(GL_TEXTURE0));
  TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, shadowTexture));
  for (const MeshBatch& batch : frame.batches) {
    const GpuMesh& mesh = meshes[batch.mesh];
    TUMBLE_GL(glBindVertexArray(mesh.vertexArray));
    BindInstances(batch.firstInstance);
    TUMBLE_GL(glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                      static_cast<GLsizei>(batch.instanceCount)));
  }
  TUMBLE_GL(glBindVertexArray(0));
  TUMBLE_GL(glDisable(GL_CULL_FACE));
}

void GlRenderBackend::Encode() {
  TUMBLE_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer));
  TUMBLE_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer));
  TUMBLE_GL(glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, 0, 0, targetSize.x, targetSize.y, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST));
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, output));
  TUMBLE_GL(glViewport(0, 0, outputSize.x, outputSize.y));
  // The encode is done by the shader; a driver-side one on top would encode twice.
  TUMBLE_GL(glDisable(GL_FRAMEBUFFER_SRGB));
  TUMBLE_GL(glDisable(GL_DEPTH_TEST));
  TUMBLE_GL(glDisable(GL_BLEND));
  TUMBLE_GL(glUseProgram(encodeProgram->Id()));
  TUMBLE_GL(glUniform1i(encodeSource, 0));
  const glm::vec2 scale = glm::vec2(targetSize) / glm::vec2(outputSize);
  TUMBLE_GL(glUniform2f(encodeScale, scale.x, scale.y));
  TUMBLE_GL(glActiveTexture(GL_TEXTURE0));
  TUMBLE_GL(glBindTexture(GL_TEXTURE_2D, resolveTexture));
  TUMBLE_GL(glBindVertexArray(emptyVertexArray));
  TUMBLE_GL(glDrawArrays(GL_TRIANGLES, 0, 3));
  TUMBLE_GL(glBindVertexArray(0));
}

void GlRenderBackend::CopyToOutput() {
  TUMBLE_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer));
  TUMBLE_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output));
  TUMBLE_GL(glDisable(GL_FRAMEBUFFER_SRGB));
  // Smoothed when the scene was drawn smaller than the output.
  const GLenum filter = targetSize == outputSize ? GL_NEAREST : GL_LINEAR;
  TUMBLE_GL(glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, 0, 0, outputSize.x, outputSize.y, GL_COLOR_BUFFER_BIT,
                              filter));
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, output));
}

void GlRenderBackend::DrawFrame(const RenderFrame& frame) {
  GLint bound = 0;
  TUMBLE_GL(glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound));
  output = static_cast<std::uint32_t>(bound);
  const glm::ivec2 size = glm::max(frame.viewportSize, glm::ivec2(1));
  outputSize = size;
  // Low quality draws straight into the output when it has a depth buffer fine enough: no copy at all.
  const bool direct = quality == RenderQuality::Low && OutputHasDepth();
  bool targets = true;
  if (direct) {
    if (sceneFramebuffer != 0) ReleaseTargets();
  } else {
    targets = EnsureTargets(size);
  }
  UploadMeshes(frame);
  UploadInstances(frame);
  if (frame.hasCamera) {
    EnsureShadowMap(std::max(frame.shadow.mapSize, 1));
    if (frame.shadowBatches.empty()) {
      ClearShadowMap();
    } else {
      DrawShadowMap(frame);
    }
  }
  if (!targets) {
    // Nothing to draw the scene into (logged once): the output is cleared and the overlay still shows.
    TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, output));
    TUMBLE_GL(glViewport(0, 0, size.x, size.y));
    TUMBLE_GL(glClearColor(0.0f, 0.0f, 0.0f, 1.0f));
    TUMBLE_GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  } else {
    DrawScene(frame, direct ? output : sceneFramebuffer, direct ? size : targetSize);
    if (quality == RenderQuality::High) {
      Encode();
    } else if (!direct) {
      CopyToOutput();
    }
  }
  if (frame.overlay != nullptr) overlay->Draw(*frame.overlay, size);
  TUMBLE_GL(glBindFramebuffer(GL_FRAMEBUFFER, output));
}

void GlRenderBackend::Finish() const { TUMBLE_GL(glFinish()); }

std::vector<std::uint8_t> GlRenderBackend::ReadPixels(int width, int height) const {
  const int w = std::max(width, 0);
  const int h = std::max(height, 0);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  if (pixels.empty()) return pixels;
  TUMBLE_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, output));
  TUMBLE_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  TUMBLE_GL(glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
  return pixels;
}

bool GlRenderBackend::SavePng(const std::string& path, int width, int height) const {
  const std::vector<std::uint8_t> pixels = ReadPixels(width, height);
  if (pixels.empty()) {
    Log::Error("GlRenderBackend: cannot save an empty {}x{} image to '{}'", width, height, path);
    return false;
  }
  // GL rows run bottom-up; image files top-down.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> upright(pixels.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(upright.data() + static_cast<std::size_t>(y) * row,
                pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  }
  if (stbi_write_png(path.c_str(), width, height, 4, upright.data(), static_cast<int>(row)) == 0) {
    Log::Error("GlRenderBackend: cannot write the screenshot '{}'", path);
    return false;
  }
  return true;
}

}  // namespace tumble
