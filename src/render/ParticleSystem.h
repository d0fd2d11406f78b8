#pragma once

#include "render/RenderFrame.h"

#include "engine/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace tumble {

class RenderSystem;
class Texture;

/// Where new particles start, in the emitter's local space.
enum class EmitterShape : std::uint8_t {
  Point,   ///< at the origin, in any direction
  Sphere,  ///< inside a ball of `radius`, moving outward
  Cone,    ///< on a disc of `radius`, within `coneAngle` of the local up
  Box,     ///< inside a box of `boxSize`, moving along the local up
};

/// Where live particles are kept: moving with the emitter, or left behind in the world.
enum class SimulationSpace : std::uint8_t { Local, World };

/// Values drawn uniformly between `min` and `max`, both included.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  std::uint32_t count = 0;
};

/// A point of a curve over a particle's life: `time` from 0 (born) to 1 (gone).
struct ColourKey {
  float time = 0.0f;
  glm::vec4 colour{1.0f};  ///< multiplies the start colour
};
struct SizeKey {
  float time = 0.0f;
  float size = 1.0f;  ///< multiplies the start size
};

/// What a particle system does: plain data, checked once when the system is made.
struct ParticleSettings {
  /// Particles alive at once; fixed when the system is made (at least 1). A full pool emits nothing more.
  std::uint32_t capacity = 256;
  /// Seconds of one cycle of emission; bursts fall within it.
  float duration = 1.0f;
  /// Starts a new cycle at the end of each; a one-shot system stops emitting after one.
  bool looping = true;
  /// Plays each time the component is enabled.
  bool playOnEnable = true;
  /// Particles per second while it plays.
  float rateOverTime = 10.0f;
  /// In any order; each fires once per cycle.
  std::vector<ParticleBurst> bursts;

  EmitterShape shape = EmitterShape::Point;
  float radius = 0.5f;     ///< metres: Sphere and Cone
  float coneAngle = 25.0f; ///< degrees from the local up: Cone
  glm::vec3 boxSize{1.0f}; ///< metres: Box

  FloatRange startSpeed{1.0f, 2.0f};     ///< metres per second
  FloatRange startSize{0.2f, 0.3f};      ///< metres, edge of the quad
  FloatRange startLifetime{1.0f, 1.0f};  ///< seconds
  FloatRange startRotation{0.0f, 0.0f};  ///< degrees in the view's plane
  FloatRange angularSpeed{0.0f, 0.0f};   ///< degrees per second
  /// Each particle's start colour lies between these (linear RGB, alpha).
  glm::vec4 startColourA{1.0f};
  glm::vec4 startColourB{1.0f};
  /// Acceleration in world metres per second squared (the same in either space).
  glm::vec3 gravity{0.0f};
  /// Share of its speed a particle loses per second, continuously (0 keeps it).
  float drag = 0.0f;
  /// Over each particle's life, keys in rising time; empty keeps the start values.
  std::vector<ColourKey> colourOverLife;
  std::vector<SizeKey> sizeOverLife;
  /// Turns per second a particle flips about its own up: its width follows a cosine (paper, leaves).
  float flipSpeed = 0.0f;

  SimulationSpace space = SimulationSpace::World;
  EffectBlend blend = EffectBlend::Alpha;
  /// Picture of each particle, owned by the render system; nullptr draws its soft round dot.
  const Texture* texture = nullptr;
};

/// A pool of particles simulated on the CPU and drawn as camera-facing quads in one instanced draw.
/// Emission follows a clock that runs while it plays; a one-shot system stops playing at the end of its
/// cycle, and is alive while any particle is. Nothing allocates after construction: the pool is sized
/// once. Particles are only simulated where someone can see them: without a render system, or with one
/// whose backend looks at no frames (a headless run), the clock, play and stop run as usual but no
/// particle is ever made. Random draws come from EffectRandom, never the game's source.
class ParticleSystem : public Component {
public:
  explicit ParticleSystem(ParticleSettings settings);
  ~ParticleSystem() override;

  const ParticleSettings& Settings() const { return settings; }

  /// Starts a cycle from its beginning, unless it already plays (which changes nothing).
  void Play();
  /// Stops emitting; the particles alive live out their lives. Stopping a stopped system changes nothing.
  void Stop();
  /// Removes every particle at once; play state is kept.
  void Clear();
  /// Adds `count` particles now (fewer when the pool fills), playing or not.
  void Emit(std::uint32_t count);

  /// Emitting: from Play until Stop, or to the end of a one-shot cycle.
  bool IsPlaying() const { return playing; }
  /// Playing, or any particle still alive.
  bool IsAlive() const { return playing || count > 0; }
  /// Particles alive now.
  std::uint32_t ParticleCount() const { return count; }
  std::uint32_t Capacity() const { return static_cast<std::uint32_t>(particles.size()); }
  /// Seconds into the current cycle.
  float CycleTime() const { return cycleTime; }

  /// Moves the clock and every particle on by `deltaTime` seconds; the component does so in its late
  /// tick with the frame's game time.
  void Advance(float deltaTime);
  /// Writes ParticleCount() quads, facing a camera whose right and up in the world are given, into `out`
  /// (which must hold that many); returns the world point the batch is sorted by.
  glm::vec3 WriteQuads(std::span<EffectQuad> out, const glm::vec3& cameraRight, const glm::vec3& cameraUp) const;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateTick() override;

private:
  friend class RenderSystem;

  struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    float age = 0.0f;          // seconds
    glm::vec3 velocity{0.0f};  // metres per second, in the simulation space
    float lifetime = 1.0f;     // seconds, above 0
    glm::vec4 colour{1.0f};    // at birth
    float size = 0.0f;         // at birth
    glm::vec2 turn{1.0f, 0.0f};  // cosine and sine of its rotation in the view's plane
    float spin = 0.0f;           // radians per second
    float flipPhase = 0.0f;    // radians
  };

  // Whether particles are made and moved: someone looks at the frames.
  bool Simulating() const;
  void Spawn(std::uint32_t wanted);

  ParticleSettings settings;
  std::vector<Particle> particles;  // the pool: [0, count) alive
  std::uint32_t count = 0;
  bool playing = false;
  float cycleTime = 0.0f;         // seconds into the cycle
  float emissionCarry = 0.0f;     // fraction of a particle owed to the rate
  std::uint32_t burstsFired = 0;  // bit per burst of the current cycle
  RenderSystem* system = nullptr;  // while registered: from enable to disable
};

}  // namespace tumble
