#pragma once

#include "render/Frustum.h"
#include "render/LightingSettings.h"
#include "render/MeshLibrary.h"
#include "render/Overlay2D.h"
#include "render/OverlaySource.h"
#include "render/RenderBackend.h"
#include "render/RenderFrame.h"

#include "engine/EngineSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumble {

class Camera;
class Engine;
class Font;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class Texture;
class TrailRenderer;

/// Draws the engine's scene after the late ticks: fits the sun's shadow map to the main camera, collects
/// the mesh renderers that are drawn, leaves out those outside the camera's view (and, from the shadow
/// pass, the casters whose shadow cannot fall on anything seen), picks each round shape's level of detail
/// by its size on the screen, groups the instances by mesh (and by whether they cast shadows), orders the
/// groups so that floors and walls are drawn last, lays out the effects (particle systems, sprites and
/// trails: quads turned to the camera, alpha ones back to front by their origin, additive ones after
/// them), and hands the frame with this frame's overlay to its backend; then clears the overlay. Without an enabled camera
/// only the background and the overlay are drawn. The viewport is the engine input's screen size.
/// Nothing here allocates per frame once buffers have grown to the scene's size.
///
/// Renderers and cameras register while enabled; those already enabled when the system is made are
/// taken in at once.
class RenderSystem : public EngineSystem {
public:
  /// Adds itself to `engine`'s systems; remove it (or destroy it) before the engine goes. A null
  /// `backend` draws nothing (NullRenderBackend).
  explicit RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The render system of `engine`, or nullptr when it has none.
  static RenderSystem* Of(Engine& engine);

  RenderBackend& Backend() { return *backend; }
  /// Replaces the backend (the old one is destroyed first); nullptr gives a NullRenderBackend that asks for
  /// no frames, so none are built.
  void SetBackend(std::unique_ptr<RenderBackend> value);

  LightingSettings& Lighting() { return lighting; }
  const LightingSettings& Lighting() const { return lighting; }
  /// This frame's 2-D commands, drawn over the scene.
  Overlay2D& Overlay() { return overlay; }
  MeshLibrary& Meshes() { return meshes; }

  /// A texture read from `path` once and kept for the system's life; nullptr (logged once) when it
  /// cannot be read.
  const Texture* LoadTexture(const std::string& path);
  /// A font read and baked from `path` once and kept for the system's life; nullptr (logged once) when
  /// it cannot be read.
  const Font* LoadFont(const std::string& path);
  /// Keeps `texture` for the system's life under `name` (a made picture, not a file), replacing none: a
  /// name already taken keeps its texture and `texture` is dropped. Returns the texture kept, or nullptr
  /// for a null `texture` under a new name.
  const Texture* AddTexture(const std::string& name, std::unique_ptr<Texture> texture);
  /// A texture added or loaded under `name`, or nullptr.
  const Texture* FindTexture(std::string_view name) const;
  /// Paints every texture kept so far that is made with a painter: a window does it before its first frame,
  /// so that no picture's first draw holds up a frame.
  void PaintTextures() const;
  /// The interface font (Font::kDefaultPath), or nullptr when it is missing.
  const Font* DefaultFont();
  /// A white disc whose alpha falls softly to its rim: what particles and sprites without a picture draw.
  const Texture& SoftDot();
  /// A white band whose alpha falls softly to both long edges (v 0 and 1): trails without a picture.
  const Texture& SoftBand();

  /// `source` adds to the overlay at the start of every Render, in the order added; it must be removed
  /// before it goes.
  void AddOverlaySource(OverlaySource& source);
  void RemoveOverlaySource(OverlaySource& source);
  /// Registered (enabled and active) mesh renderers.
  std::size_t RendererCount() const { return renderers.size(); }
  /// Registered (enabled and active) particle systems, sprites and trails.
  std::size_t EffectCount() const { return particleSystems.size() + sprites.size() + trails.size(); }
  /// The camera Camera::Main picks: the enabled one tagged Camera::kMainCameraTag, else the first enabled.
  Camera* MainCamera() const;
  /// The frame last handed to the backend; its spans stay valid until the next frame.
  const RenderFrame& LastFrame() const { return frame; }

  void Render() override;

private:
  friend class MeshRenderer;
  friend class Camera;
  friend class ParticleSystem;
  friend class SpriteRenderer;
  friend class TrailRenderer;

  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Add(SpriteRenderer& sprite);
  void Remove(SpriteRenderer& sprite);
  void Add(TrailRenderer& trail);
  void Remove(TrailRenderer& trail);
  void AdoptEnabled();
  // Fills the frame's batches and instances; needs its view, projection and shadow fit.
  void Collect(const Camera& camera, float shadowDistance);
  // Grows the effect buffers to what the registered effects can fill at most.
  void ReserveEffects();
  // Fills the frame's effect batches, quads and ribbons; needs its view.
  void CollectEffects();

  // The passes that draw an instance; the first three index PassCounts.
  static constexpr std::uint8_t kScenePass = 0;
  static constexpr std::uint8_t kBothPasses = 1;
  static constexpr std::uint8_t kShadowPass = 2;
  static constexpr std::uint8_t kNoPass = 3;
  // Instances of one batch key per set of passes.
  using PassCounts = std::array<std::uint32_t, 3>;

  Engine& engine;
  std::unique_ptr<RenderBackend> backend;
  LightingSettings lighting;
  Overlay2D overlay;
  MeshLibrary meshes;
  std::vector<MeshRenderer*> renderers;  // unordered; each knows its slot
  std::vector<Camera*> cameras;          // enable order
  std::vector<OverlaySource*> overlaySources;
  std::vector<MeshInstance> staged;         // this frame's seen or maybe casting ones, in renderer order
  std::vector<OrientedBox> stagedBounds;    // of each staged instance
  std::vector<std::uint32_t> stagedKeys;    // batch key of each
  std::vector<std::uint8_t> stagedPasses;   // kScenePass, kBothPasses, kShadowPass or kNoPass of each
  std::vector<MeshInstance> instances;      // this frame's, grouped by batch key
  std::vector<MeshBatch> batches;
  std::vector<MeshBatch> shadowBatches;
  std::vector<PassCounts> keyFill;          // per batch key: counts, then next places
  std::vector<ParticleSystem*> particleSystems;  // enable order
  std::vector<SpriteRenderer*> sprites;
  std::vector<TrailRenderer*> trails;
  std::vector<std::pair<float, EffectBatch>> effectStaging;  // draw order key, batch
  std::vector<EffectBatch> effectBatches;
  std::vector<EffectQuad> effectQuads;
  std::vector<RibbonVertex> ribbonVertices;
  std::unique_ptr<Texture> softDot;   // made on first use
  std::unique_ptr<Texture> softBand;
  RenderFrame frame;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> textures;  // nullptr: failed to load
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;        // nullptr: failed to load
  const Font* defaultFont = nullptr;  // looked up once: the interface asks every frame
  bool defaultFontLoaded = false;
};

}  // namespace tumble
