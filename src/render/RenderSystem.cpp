#include "render/RenderSystem.h"

#include "render/Camera.h"
#include "render/Font.h"
#include "render/Frustum.h"
#include "render/MeshRenderer.h"
#include "render/NullRenderBackend.h"
#include "render/ParticleSystem.h"
#include "render/ShadowFit.h"
#include "render/SpriteRenderer.h"
#include "render/Texture.h"
#include "render/TrailRenderer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace tumble {

namespace {

// On-screen radii in pixels from which round shapes use the finest and the middle level of detail.
constexpr float kFineRadiusPixels = 52.0f;
constexpr float kCoarseRadiusPixels = 13.0f;
// Half-size in metres along some world axis above which an instance is a backdrop (a floor, a wall).
constexpr float kBackdropExtent = 3.0f;

bool Drawn(const Component& renderer) { return renderer.IsActiveAndEnabled() && !renderer.IsDestroying(); }

// Alpha at `t` (0 at the middle, 1 at the rim) of the soft pictures: a smooth fall with no hard edge.
float SoftFalloff(float t) {
  const float inside = 1.0f - std::min(t * t, 1.0f);
  return inside * inside;
}

std::unique_ptr<Texture> MakeSoftPicture(int width, int height, bool disc) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const glm::vec2 at{(static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f,
                         (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f};
      const float t = disc ? glm::length(at) : std::abs(at.y);
      const std::size_t i = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
      pixels[i + 3] = static_cast<std::uint8_t>(std::lround(255.0f * SoftFalloff(t)));
    }
  }
  return std::make_unique<Texture>(width, height, Texture::Format::Rgba8, std::move(pixels));
}

// Batches are keyed by mesh id, backdrop flag and shadow flag; casters of a mesh come before the rest.
std::uint32_t BatchKey(std::uint32_t mesh, bool backdrop, bool castShadows) {
  return mesh * 4 + (backdrop ? 2 : 0) + (castShadows ? 0 : 1);
}
std::uint32_t MeshOf(std::uint32_t key) { return key / 4; }
bool IsBackdrop(std::uint32_t key) { return (key & 2) != 0; }
bool CastsShadows(std::uint32_t key) { return (key & 1) == 0; }

}  // namespace

RenderSystem::RenderSystem(Engine& owner, std::unique_ptr<RenderBackend> value) : engine(owner) {
  SetBackend(std::move(value));
  owner.AddSystem(*this);
  AdoptEnabled();
}

RenderSystem::~RenderSystem() {
  engine.RemoveSystem(*this);
  // Renderers and cameras that outlive the system (the engine tears the scene down later) must not reach it.
  for (MeshRenderer* renderer : renderers) {
    renderer->system = nullptr;
    renderer->slot = -1;
  }
  for (Camera* camera : cameras) camera->system = nullptr;
  for (ParticleSystem* particles : particleSystems) particles->system = nullptr;
  for (SpriteRenderer* sprite : sprites) sprite->system = nullptr;
  for (TrailRenderer* trail : trails) trail->system = nullptr;
  for (OverlaySource* source : overlaySources) source->OnRenderSystemGone();
}

RenderSystem* RenderSystem::Of(Engine& engine) { return engine.FindSystem<RenderSystem>(); }

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> value) {
  backend.reset();
  // With no backend nothing looks at the frames: none are built.
  backend = value != nullptr ? std::move(value) : std::make_unique<NullRenderBackend>(false);
}

void RenderSystem::AdoptEnabled() {
  std::vector<MeshRenderer*> foundRenderers;
  engine.GetScene().FindComponents(foundRenderers);
  for (MeshRenderer* renderer : foundRenderers) {
    if (renderer->system == nullptr && renderer->IsActiveAndEnabled()) {
      renderer->system = this;
      Add(*renderer);
    }
  }
  std::vector<Camera*> foundCameras;
  engine.GetScene().FindComponents(foundCameras);
  for (Camera* camera : foundCameras) {
    if (camera->system == nullptr && camera->IsActiveAndEnabled()) {
      camera->system = this;
      Add(*camera);
    }
  }
}

void RenderSystem::Add(MeshRenderer& renderer) {
  if (renderer.slot >= 0) return;
  renderer.slot = static_cast<std::int32_t>(renderers.size());
  renderers.push_back(&renderer);
}

void RenderSystem::Remove(MeshRenderer& renderer) {
  if (renderer.slot < 0) return;
  const auto slot = static_cast<std::size_t>(renderer.slot);
  renderers[slot] = renderers.back();
  renderers[slot]->slot = static_cast<std::int32_t>(slot);
  renderers.pop_back();
  renderer.slot = -1;
  renderer.system = nullptr;
}

void RenderSystem::Add(Camera& camera) {
  if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end()) cameras.push_back(&camera);
}

void RenderSystem::Remove(Camera& camera) {
  std::erase(cameras, &camera);
  camera.system = nullptr;
}

// Effects come and go with whole effect instances, a few a second: a plain list is enough.
void RenderSystem::Add(ParticleSystem& particles) {
  if (std::find(particleSystems.begin(), particleSystems.end(), &particles) == particleSystems.end()) {
    particleSystems.push_back(&particles);
    ReserveEffects();
  }
}

void RenderSystem::Remove(ParticleSystem& particles) { std::erase(particleSystems, &particles); }

void RenderSystem::Add(SpriteRenderer& sprite) {
  if (std::find(sprites.begin(), sprites.end(), &sprite) == sprites.end()) {
    sprites.push_back(&sprite);
    ReserveEffects();
  }
}

void RenderSystem::Remove(SpriteRenderer& sprite) { std::erase(sprites, &sprite); }

void RenderSystem::Add(TrailRenderer& trail) {
  if (std::find(trails.begin(), trails.end(), &trail) == trails.end()) {
    trails.push_back(&trail);
    ReserveEffects();
  }
}

void RenderSystem::ReserveEffects() {
  // Sized by what is registered, as the mesh buffers are by the renderers: pools filling up and trails
  // growing later allocate nothing in the frames that collect them. Only where frames are built.
  if (!backend->LooksAtFrames()) return;
  std::size_t quads = sprites.size();
  for (const ParticleSystem* particles : particleSystems) quads += particles->Capacity();
  std::size_t ribbon = 0;
  for (const TrailRenderer* trail : trails) ribbon += 2 * (static_cast<std::size_t>(trail->Settings().capacity) + 1);
  const std::size_t draws = particleSystems.size() + sprites.size() + trails.size();
  effectQuads.reserve(quads);
  ribbonVertices.reserve(ribbon);
  effectStaging.reserve(draws);
  effectBatches.reserve(draws);
}

void RenderSystem::Remove(TrailRenderer& trail) { std::erase(trails, &trail); }

const Texture& RenderSystem::SoftDot() {
  if (softDot == nullptr) softDot = MakeSoftPicture(64, 64, true);
  return *softDot;
}

const Texture& RenderSystem::SoftBand() {
  if (softBand == nullptr) softBand = MakeSoftPicture(4, 32, false);
  return *softBand;
}

Camera* RenderSystem::MainCamera() const {
  Camera* first = nullptr;
  for (Camera* camera : cameras) {
    if (!camera->IsActiveAndEnabled() || camera->IsDestroying()) continue;
    if (camera->Object().CompareTag(Camera::kMainCameraTag)) return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

const Texture* RenderSystem::LoadTexture(const std::string& path) {
  const auto found = textures.find(path);
  if (found != textures.end()) return found->second.get();
  return textures.emplace(path, Texture::Load(path)).first->second.get();
}

const Font* RenderSystem::DefaultFont() {
  if (!defaultFontLoaded) {
    defaultFont = LoadFont(std::string(Font::kDefaultPath));
    defaultFontLoaded = true;
  }
  return defaultFont;
}

const Texture* RenderSystem::AddTexture(const std::string& name, std::unique_ptr<Texture> texture) {
  const auto found = textures.find(name);
  if (found != textures.end()) return found->second.get();
  if (texture == nullptr) return nullptr;
  return textures.emplace(name, std::move(texture)).first->second.get();
}

const Texture* RenderSystem::FindTexture(std::string_view name) const {
  const auto found = textures.find(name);
  return found != textures.end() ? found->second.get() : nullptr;
}

void RenderSystem::PaintTextures() const {
  for (const auto& [name, texture] : textures) {
    if (texture != nullptr) texture->Paint();
  }
}

void RenderSystem::AddOverlaySource(OverlaySource& source) {
  if (std::find(overlaySources.begin(), overlaySources.end(), &source) == overlaySources.end()) {
    overlaySources.push_back(&source);
  }
}

void RenderSystem::RemoveOverlaySource(OverlaySource& source) { std::erase(overlaySources, &source); }

const Font* RenderSystem::LoadFont(const std::string& path) {
  const auto found = fonts.find(path);
  if (found != fonts.end()) return found->second.get();
  return fonts.emplace(path, Font::Load(path)).first->second.get();
}

void RenderSystem::Collect(const Camera& camera, float shadowDistance) {
  const glm::vec3 eye = camera.Object().Position();
  const glm::vec3 forward = camera.Object().Forward();
  const float nearClip = camera.NearClip();
  // Pixels per metre at one metre of depth.
  const float focal = 0.5f * static_cast<float>(frame.viewportSize.y) /
                      std::tan(0.5f * glm::radians(camera.FieldOfView()));
  const Frustum seen = Frustum::FromClip(frame.projection * frame.view);
  // The part of the view that receives shadows ends at the shadow distance; a caster counts when the
  // volume it sweeps along the sun, as far as the map reaches, meets something seen in that part.
  const float aspect = static_cast<float>(frame.viewportSize.x) / static_cast<float>(frame.viewportSize.y);
  const Frustum receiving = Frustum::FromClip(
      glm::perspectiveLH_NO(glm::radians(camera.FieldOfView()), aspect, nearClip, shadowDistance) * frame.view);
  const glm::vec3 sweep = frame.lighting.sunDirection * frame.shadow.depthRange;

  // Stage every instance that is seen or may cast, with its bounds and batch key, and gather the box
  // around what receives shadows.
  // Sized by the renderers, not by this frame's count, so that more of them coming into view allocates
  // nothing.
  if (staged.size() < renderers.size()) {
    staged.resize(renderers.size());
    stagedBounds.resize(renderers.size());
    stagedKeys.resize(renderers.size());
    stagedPasses.resize(renderers.size());
    instances.resize(renderers.size());
  }
  AxisBox receivers;
  std::uint32_t total = 0;
  for (MeshRenderer* renderer : renderers) {
    if (!Drawn(*renderer)) continue;
    if (renderer->meshDirty) {
      const MeshKey key = renderer->shape.Key();
      for (int level = 0; level < MeshKey::kDetailLevels; ++level) {
        renderer->meshIds[static_cast<std::size_t>(level)] = meshes.Acquire(key.AtDetail(level));
      }
      renderer->meshDirty = false;
    }
    const glm::mat4 model = renderer->UnitToWorld();
    // Every level of detail lies within the finest one's bounds.
    const OrientedBox bounds = OrientedBox::Of(model, meshes.HalfExtents(renderer->meshIds[0]));
    const bool onScreen = !seen.Excludes(bounds);
    if (!onScreen && !renderer->castShadows) continue;
    if (onScreen && !receiving.Excludes(bounds)) receivers.Add(bounds);

    MeshInstance& instance = staged[total];
    instance.model = model;
    instance.colour = glm::vec4(renderer->colour, 1.0f);
    // The unit mesh's radius is 0.5 along x; a polygon of n sides strays r (1 - cos(π / n)) from its
    // circle, which stays near a pixel at the radii where each level takes over.
    const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
    const float radiusPixels =
        depth > nearClip ? 0.5f * glm::length(glm::vec3(model[0])) * focal / depth : kFineRadiusPixels;
    const std::size_t level = radiusPixels >= kFineRadiusPixels ? 0 : radiusPixels >= kCoarseRadiusPixels ? 1 : 2;
    stagedBounds[total] = bounds;
    const glm::vec3 extent = bounds.Extent();
    const bool backdrop = std::max({extent.x, extent.y, extent.z}) > kBackdropExtent;
    stagedKeys[total] = BatchKey(renderer->meshIds[level], backdrop, renderer->castShadows);
    stagedPasses[total] = static_cast<std::uint8_t>(onScreen ? kScenePass : kNoPass);
    ++total;
  }

  // Casters join the shadow pass once the receivers are known; count per key and set of passes.
  keyFill.assign(std::max<std::size_t>(keyFill.size(), 4 * meshes.Count()), PassCounts{});
  std::uint32_t placed = 0;
  for (std::uint32_t i = 0; i < total; ++i) {
    std::uint8_t& passes = stagedPasses[i];
    if (CastsShadows(stagedKeys[i]) && !receiving.ExcludesShadow(stagedBounds[i], sweep, receivers)) {
      passes = passes == kScenePass ? kBothPasses : kShadowPass;
    }
    if (passes == kNoPass) continue;
    ++keyFill[stagedKeys[i]][passes];
    ++placed;
  }

  // Lay the keys out in order, each as [scene only | both passes | shadow only], so that the scene's
  // batch and the shadow's batch of a key are both one range. Backdrops go last: drawn after what stands
  // on them, their pixels under it fail the depth test before they are shaded (on a CPU rasterizer,
  // shading is most of a frame's cost).
  batches.clear();
  shadowBatches.clear();
  std::uint32_t first = 0;
  for (const bool backdrops : {false, true}) {
    for (std::uint32_t key = 0; key < keyFill.size(); ++key) {
      if (IsBackdrop(key) != backdrops) continue;
      PassCounts& count = keyFill[key];
      const std::uint32_t sceneOnly = count[kScenePass];
      const std::uint32_t both = count[kBothPasses];
      const std::uint32_t shadowOnly = count[kShadowPass];
      const std::uint32_t mesh = MeshOf(key);
      if (sceneOnly + both > 0) batches.push_back(MeshBatch{mesh, first, sceneOnly + both, CastsShadows(key)});
      if (both + shadowOnly > 0) shadowBatches.push_back(MeshBatch{mesh, first + sceneOnly, both + shadowOnly, true});
      // From counts to the next place of each set.
      count = PassCounts{first, first + sceneOnly, first + sceneOnly + both};
      first += sceneOnly + both + shadowOnly;
    }
  }

  for (std::uint32_t i = 0; i < total; ++i) {
    if (stagedPasses[i] == kNoPass) continue;
    instances[keyFill[stagedKeys[i]][stagedPasses[i]]++] = staged[i];
  }
  frame.batches = batches;
  frame.shadowBatches = shadowBatches;
  frame.instances = std::span<const MeshInstance>(instances.data(), placed);
}

void RenderSystem::CollectEffects() {
  effectStaging.clear();
  effectQuads.clear();
  ribbonVertices.clear();
  // The camera's axes in the world are the rows of its view matrix.
  const glm::vec3 right{frame.view[0][0], frame.view[1][0], frame.view[2][0]};
  const glm::vec3 up{frame.view[0][1], frame.view[1][1], frame.view[2][1]};
  const glm::vec3 forward{frame.view[0][2], frame.view[1][2], frame.view[2][2]};
  const glm::vec3 eye = frame.cameraPosition;
  const Texture& dot = SoftDot();
  const Texture& band = SoftBand();
  // Alpha batches far to near, additive ones after them all (their sum needs no order).
  const auto stage = [&](const EffectBatch& batch, const glm::vec3& origin) {
    const float key = batch.blend == EffectBlend::Additive ? std::numeric_limits<float>::max()
                                                           : -glm::dot(origin - eye, forward);
    effectStaging.emplace_back(key, batch);
  };

  for (ParticleSystem* particles : particleSystems) {
    const std::uint32_t count = particles->ParticleCount();
    if (count == 0 || !Drawn(*particles)) continue;
    const auto first = static_cast<std::uint32_t>(effectQuads.size());
    effectQuads.resize(first + count);
    const glm::vec3 origin = particles->WriteQuads(std::span<EffectQuad>(effectQuads.data() + first, count), right, up);
    const ParticleSettings& settings = particles->Settings();
    const Texture* picture = settings.texture != nullptr ? settings.texture : &dot;
    stage(EffectBatch{EffectBatch::Kind::Quads, settings.blend, picture, first, count}, origin);
  }
  for (SpriteRenderer* sprite : sprites) {
    if (!Drawn(*sprite) || sprite->Colour().a <= 0.0f) continue;
    const auto first = static_cast<std::uint32_t>(effectQuads.size());
    effectQuads.push_back(sprite->Quad(right, up));
    const Texture* picture = sprite->GetTexture() != nullptr ? sprite->GetTexture() : &dot;
    stage(EffectBatch{EffectBatch::Kind::Quads, sprite->Blend(), picture, first, 1}, effectQuads.back().centre);
  }
  for (TrailRenderer* trail : trails) {
    const std::uint32_t count = trail->VertexCount();
    if (count == 0 || !Drawn(*trail)) continue;
    const auto first = static_cast<std::uint32_t>(ribbonVertices.size());
    ribbonVertices.resize(first + count);
    const glm::vec3 origin = trail->Write(std::span<RibbonVertex>(ribbonVertices.data() + first, count), eye);
    const TrailSettings& settings = trail->Settings();
    const Texture* picture = settings.texture != nullptr ? settings.texture : &band;
    stage(EffectBatch{EffectBatch::Kind::Ribbon, settings.blend, picture, first, count}, origin);
  }

  std::sort(effectStaging.begin(), effectStaging.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  effectBatches.clear();
  for (const auto& [key, batch] : effectStaging) effectBatches.push_back(batch);
  frame.effectBatches = effectBatches;
  frame.effectQuads = effectQuads;
  frame.ribbonVertices = ribbonVertices;
}

void RenderSystem::Render() {
  if (!backend->LooksAtFrames()) return;
  frame.viewportSize = engine.GetInput().ScreenSize();
  frame.lighting = lighting;
  glm::vec3& sun = frame.lighting.sunDirection;
  sun = Normalize(sun);
  if (sun == glm::vec3(0.0f) || !std::isfinite(sun.x + sun.y + sun.z)) {
    Log::Warning("RenderSystem: the sun direction is zero or not finite; using the default");
    sun = LightingSettings{}.sunDirection;
    lighting.sunDirection = sun;
  }
  frame.meshes = &meshes;
  for (OverlaySource* source : overlaySources) source->DrawOverlay(overlay);
  frame.overlay = &overlay;

  const Camera* camera = MainCamera();
  frame.hasCamera = camera != nullptr;
  frame.batches = {};
  frame.shadowBatches = {};
  frame.instances = {};
  frame.effectBatches = {};
  frame.effectQuads = {};
  frame.ribbonVertices = {};
  if (camera != nullptr) {
    const float aspect = static_cast<float>(frame.viewportSize.x) / static_cast<float>(frame.viewportSize.y);
    frame.view = camera->ViewMatrix();
    frame.projection = camera->ProjectionMatrix(aspect);
    frame.cameraPosition = camera->Object().Position();
    // As the fit does: at least a centimetre beyond the near clip.
    const float shadowDistance = std::max(std::min(frame.lighting.shadowDistance, camera->FarClip()),
                                          camera->NearClip() + 0.01f);
    frame.shadow = FitShadow(ShadowFitRequest{.cameraView = frame.view,
                                              .fieldOfView = camera->FieldOfView(),
                                              .aspect = aspect,
                                              .nearClip = camera->NearClip(),
                                              .distance = shadowDistance,
                                              .sunDirection = sun,
                                              .mapSize = backend->ShadowMapSize(frame.viewportSize)});
    Collect(*camera, shadowDistance);
    CollectEffects();
  }
  backend->DrawFrame(frame);
  overlay.Clear();
}

}  // namespace tumble
