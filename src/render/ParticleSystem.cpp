/*
 * Simulates a fixed pool of particles on the CPU and writes them out as camera-facing quads. Each
 * late tick, Advance ages and moves the live ones, works out how many the rate and the bursts owe,
 * and has Spawn add them; WriteQuads later turns the survivors into quads. Live particles fill the
 * first `count` slots of the pool, in no particular order. Nothing is simulated unless a render
 * system is attached whose backend looks at frames, though the emission cycle still runs.
 */
#include "render/ParticleSystem.h"

#include "render/EffectRandom.h"
#include "render/RenderSystem.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// Bursts are marked fired in a 32-bit mask.
constexpr std::size_t kMaxBursts = 32;
// Below this a cycle or a life would end within the frame it starts.
constexpr float kShortest = 0.01f;
// A pool past this is a mistake in the data, not an effect.
constexpr std::uint32_t kMaxCapacity = 1u << 20;

float Draw(const FloatRange& range) { return EffectRandom().Range(range.min, range.max); }

// A uniform height z with a uniform angle around the axis spreads directions evenly over the
// sphere; picking two uniform angles instead would crowd the poles.
glm::vec3 RandomDirection() {
  Random& random = EffectRandom();
  const float z = random.Range(-1.0f, 1.0f);
  const float around = random.Range(0.0f, glm::two_pi<float>());
  const float ring = std::sqrt(std::max(1.0f - z * z, 0.0f));
  return {ring * std::cos(around), ring * std::sin(around), z};
}

// `turn` (a cosine and sine) turned on by `angle` radians. A frame's turn is small: a short series does
// it without a sine or cosine per particle, and keeps its length to a millionth over many frames.
glm::vec2 Turned(glm::vec2 turn, float angle) {
  glm::vec2 by;
  if (std::abs(angle) < 0.25f) {
    const float a2 = angle * angle;
    by = {1.0f - a2 * (0.5f - a2 / 24.0f), angle * (1.0f - a2 / 6.0f)};
  } else {
    by = {std::cos(angle), std::sin(angle)};
  }
  return {turn.x * by.x - turn.y * by.y, turn.x * by.y + turn.y * by.x};
}

// Needs keys sorted by time, which Checked sees to. Times outside the keys hold the end values,
// and no keys gives `none`. With sizes 1 at 0.2 and 3 at 0.6, t = 0.3 gives f = 0.25 and a size of
// 1.5.
template <class Key, class Value>
Value Evaluate(const std::vector<Key>& keys, float t, Value Key::*field, Value none) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return keys.front().*field;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const float span = b.time - a.time;
      const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
      return a.*field + (b.*field - a.*field) * f;
    }
  }
  return keys.back().*field;
}

// Made once: a warning for every value that cannot work, and the safe value instead.
ParticleSettings Checked(ParticleSettings s) {
  if (s.capacity < 1 || s.capacity > kMaxCapacity) {
    Log::Warning("ParticleSystem: capacity {} is outside 1..{}; clamped", s.capacity, kMaxCapacity);
    s.capacity = std::clamp<std::uint32_t>(s.capacity, 1, kMaxCapacity);
  }
  // The negated test also catches NaN, which a plain `<` would let through.
  if (!(s.duration >= kShortest)) {
    Log::Warning("ParticleSystem: a cycle of {} s is too short; using {} s", s.duration, kShortest);
    s.duration = kShortest;
  }
  if (s.bursts.size() > kMaxBursts) {
    Log::Warning("ParticleSystem: {} bursts; keeping the first {}", s.bursts.size(), kMaxBursts);
    s.bursts.resize(kMaxBursts);
  }
  if (!(s.rateOverTime >= 0.0f)) s.rateOverTime = 0.0f;
  if (!(s.drag >= 0.0f)) s.drag = 0.0f;
  // A lifetime above zero also keeps age / lifetime in WriteQuads defined.
  s.startLifetime.min = std::max(s.startLifetime.min, kShortest);
  s.startLifetime.max = std::max(s.startLifetime.max, kShortest);
  std::sort(s.colourOverLife.begin(), s.colourOverLife.end(),
            [](const ColourKey& a, const ColourKey& b) { return a.time < b.time; });
  std::sort(s.sizeOverLife.begin(), s.sizeOverLife.end(),
            [](const SizeKey& a, const SizeKey& b) { return a.time < b.time; });
  return s;
}

}  // namespace

// The pool takes its size from the checked settings, so `settings` has to be initialised before
// `particles`.
ParticleSystem::ParticleSystem(ParticleSettings value)
    : settings(Checked(std::move(value))), particles(settings.capacity) {}

ParticleSystem::~ParticleSystem() {
  if (system != nullptr) system->Remove(*this);
}

void ParticleSystem::OnEnable() {
  system = RenderSystem::Of(GetEngine());
  if (system != nullptr) system->Add(*this);
  if (settings.playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  if (system != nullptr) system->Remove(*this);
  system = nullptr;
  Stop();
  Clear();
}

void ParticleSystem::OnLateTick() { Advance(GetTime().DeltaTime()); }

bool ParticleSystem::Simulating() const { return system != nullptr && system->Backend().LooksAtFrames(); }

// Does nothing while already playing; restarting a cycle takes a Stop first. Particles still alive
// from an earlier run stay.
void ParticleSystem::Play() {
  if (playing) return;
  playing = true;
  cycleTime = 0.0f;
  emissionCarry = 0.0f;
  burstsFired = 0;
}

// Ends emission only: Advance moves live particles before it looks at `playing`, so they live out
// their time.
void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { count = 0; }

// Works whether or not the system is playing, and leaves the cycle and its carry alone.
void ParticleSystem::Emit(std::uint32_t wanted) {
  if (Simulating()) Spawn(wanted);
}

// Moves the old particles before spawning new ones, so a particle is first aged on the frame after
// its birth and frees its slot before the spawn count is capped.
void ParticleSystem::Advance(float deltaTime) {
  // A negative or non-finite step counts as no time, keeping NaN out of positions and the cycle
  // clock.
  const float dt = std::isfinite(deltaTime) ? std::max(deltaTime, 0.0f) : 0.0f;
  const bool simulate = Simulating();
  if (!simulate) {
    count = 0;  // a backend that stopped looking keeps none
  } else if (count > 0) {
    // Gravity is given in the world; local particles feel it turned into the emitter's frame.
    const glm::vec3 gravity = settings.space == SimulationSpace::World
                                  ? settings.gravity
                                  : Object().InverseTransformDirection(settings.gravity);
    // Exponential decay makes drag independent of frame rate: with drag 2, one step of 0.5 s and
    // two of 0.25 s both keep exp(-1), about 37% of the speed.
    const float keep = settings.drag > 0.0f ? std::exp(-settings.drag * dt) : 1.0f;
    for (std::uint32_t i = 0; i < count;) {
      Particle& p = particles[i];
      p.age += dt;
      if (p.age >= p.lifetime) {
        // `i` stays put, because the particle moved into this slot has not been advanced yet this
        // frame.
        p = particles[--count];  // order does not matter: particles are not sorted
        continue;
      }
      p.velocity = (p.velocity + gravity * dt) * keep;
      p.position += p.velocity * dt;
      if (p.spin != 0.0f) p.turn = Turned(p.turn, p.spin * dt);
      ++i;
    }
  }

  if (!playing) return;
  std::uint32_t owed = 0;
  if (simulate) {
    // The fraction is carried over so low rates still emit: 10 per second over 0.125 s owes 1.25,
    // which spawns 1 and keeps 0.25 for the next frame.
    emissionCarry += settings.rateOverTime * dt;
    const float whole = std::floor(emissionCarry);
    emissionCarry -= whole;
    // Capped before the cast, since converting a float too large for the integer type is
    // undefined.
    owed = static_cast<std::uint32_t>(std::min(whole, static_cast<float>(kMaxCapacity)));
  }
  cycleTime += dt;
  // Runs at most twice, as the wrapped time is below the duration. With a 2 s cycle at 1.9 s, a
  // 0.3 s step reaches 2.2: the first pass fires the old cycle's remaining bursts, then time wraps
  // to 0.2 and the second fires the new cycle's bursts due by then.
  for (;;) {
    for (std::size_t b = 0; b < settings.bursts.size(); ++b) {
      const std::uint32_t bit = 1u << b;
      if ((burstsFired & bit) != 0 || settings.bursts[b].time > cycleTime) continue;
      burstsFired |= bit;
      owed += settings.bursts[b].count;
    }
    if (cycleTime < settings.duration) break;
    if (!settings.looping) {
      playing = false;
      break;
    }
    // Whole cycles skipped by a long frame are dropped, bursts and all.
    cycleTime = std::fmod(cycleTime - settings.duration, settings.duration);
    burstsFired = 0;
  }
  if (simulate) Spawn(owed);
}

void ParticleSystem::Spawn(std::uint32_t wanted) {
  // `count` never exceeds the capacity, so the subtraction cannot wrap. Particles that do not fit
  // are dropped, not owed to a later frame.
  const std::uint32_t made = std::min(wanted, Capacity() - count);
  if (made == 0) return;
  Random& random = EffectRandom();
  const SceneObject& emitter = Object();
  const bool world = settings.space == SimulationSpace::World;
  for (std::uint32_t i = 0; i < made; ++i) {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    switch (settings.shape) {
      case EmitterShape::Point: direction = RandomDirection(); break;
      case EmitterShape::Sphere:
        direction = RandomDirection();
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, and the
        // inner half-radius ball holds an eighth of the volume.
        position = direction * (settings.radius * std::cbrt(random.Value()));
        break;
      case EmitterShape::Cone: {
        // Farther from the middle of the disc, farther from the up: a solid cone that opens evenly.
        const float out = std::sqrt(random.Value());
        const float around = random.Range(0.0f, glm::two_pi<float>());
        const glm::vec3 radial{std::cos(around), 0.0f, std::sin(around)};
        // `out` sets both the place on the disc and the lean: with a cone angle of 30 degrees, a
        // draw of 0.25 gives out = 0.5, half the radius and a 15 degree tilt.
        const float tilt = glm::radians(settings.coneAngle) * out;
        position = radial * (settings.radius * out);
        direction = radial * std::sin(tilt) + glm::vec3(0.0f, std::cos(tilt), 0.0f);
        break;
      }
      // The direction stays straight up; only the start position varies, centred on the emitter.
      case EmitterShape::Box:
        position = (glm::vec3(random.Value(), random.Value(), random.Value()) - 0.5f) * settings.boxSize;
        break;
    }
    Particle& p = particles[count++];
    const float speed = Draw(settings.startSpeed);
    // World particles take the emitter's transform once, at birth, and then no longer follow it.
    // Local ones stay in its frame until WriteQuads places them.
    p.position = world ? emitter.TransformPoint(position) : position;
    p.velocity = (world ? emitter.TransformDirection(direction) : direction) * speed;
    p.age = 0.0f;
    p.lifetime = Draw(settings.startLifetime);
    // One draw serves all channels, so the colour lies on the line between A and B.
    p.colour = settings.startColourA + (settings.startColourB - settings.startColourA) * random.Value();
    p.size = Draw(settings.startSize);
    const float rotation = glm::radians(Draw(settings.startRotation));
    p.turn = {std::cos(rotation), std::sin(rotation)};
    p.spin = glm::radians(Draw(settings.angularSpeed));
    // A random phase keeps particles born together from flipping in step.
    p.flipPhase = settings.flipSpeed != 0.0f ? random.Range(0.0f, glm::two_pi<float>()) : 0.0f;
  }
}

// Writes at most out.size() quads and returns the emitter's position, not the middle of the
// particles. For local particles only the centre goes through the object's matrix, so its scale
// spreads them apart without enlarging the quads.
glm::vec3 ParticleSystem::WriteQuads(std::span<EffectQuad> out, const glm::vec3& cameraRight,
                                     const glm::vec3& cameraUp) const {
  const bool world = settings.space == SimulationSpace::World;
  const glm::mat4& toWorld = Object().LocalToWorld();
  // With no start rotation and no spin, each turn stays at the identity, so the axes can be used
  // as they are.
  const bool turns = settings.startRotation.min != 0.0f || settings.startRotation.max != 0.0f ||
                     settings.angularSpeed.min != 0.0f || settings.angularSpeed.max != 0.0f;
  const float flip = glm::two_pi<float>() * settings.flipSpeed;
  const std::uint32_t n = std::min(count, static_cast<std::uint32_t>(out.size()));
  for (std::uint32_t i = 0; i < n; ++i) {
    const Particle& p = particles[i];
    const float t = p.age / p.lifetime;
    EffectQuad& quad = out[i];
    quad.centre = world ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
    quad.colour = p.colour * Evaluate(settings.colourOverLife, t, &ColourKey::colour, glm::vec4(1.0f));
    const float half = 0.5f * p.size * Evaluate(settings.sizeOverLife, t, &SizeKey::size, 1.0f);
    glm::vec3 right = cameraRight;
    glm::vec3 up = cameraUp;
    if (turns) {
      // Both axes turn by the same angle and stay perpendicular: at 90 degrees, right becomes the
      // camera's up and up becomes its left.
      right = p.turn.x * cameraRight + p.turn.y * cameraUp;
      up = p.turn.x * cameraUp - p.turn.y * cameraRight;
    }
    // The cosine narrows the quad to nothing and then goes negative, which mirrors it, so it looks
    // like a flake turning about its up axis.
    const float width = flip != 0.0f ? std::cos(p.flipPhase + flip * p.age) : 1.0f;
    quad.halfRight = right * (half * width);
    quad.halfUp = up * half;
  }
  return Object().Position();
}

}  // namespace tumble
