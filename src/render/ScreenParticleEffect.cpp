/*
 * Runs a fixed pool of pieces, of which the first `count` are alive, and draws them as overlay
 * rectangles or images. Enabling registers with the render system and empties the pool; after that
 * DrawOverlay drives everything. In the first draw of a new frame it has Step emit pieces, age and
 * move them and drop the finished ones, and then it queues what is left. Emitters take slots
 * through Add and go short when the pool is full.
 */
#include "render/ScreenParticleEffect.h"

#include "render/EffectRandom.h"
#include "render/Overlay2D.h"
#include "render/RenderSystem.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// The screen height the pixel sizes below are given for.
constexpr float kReferenceHeight = 720.0f;

// Paper: heavy enough to fall, light enough to flutter down at about a third of the screen a second.
constexpr float kPaperGravity = 520.0f;   // pixels per second squared
// Fall speed settles near gravity over drag: 520 / 2.2 is about 236 pixels a second, a third of
// 720.
constexpr float kPaperDrag = 2.2f;        // per second
constexpr float kPaperSway = 70.0f;       // pixels per second squared, side to side
constexpr float kPaperSize = 20.0f;       // pixels, the long edge
// Sparks: they hang a moment before they drop.
constexpr float kSparkGravity = 170.0f;
constexpr float kSparkDrag = 1.7f;
constexpr float kSparkSpeed = 300.0f;     // pixels per second, the fastest
constexpr float kSparkSize = 13.0f;
constexpr float kFlashSize = 110.0f;
constexpr float kFlashSeconds = 0.2f;

// Brings settings into the range the rest of the code relies on: picking a colour needs a
// non-empty list, and the pool needs a slot.
ScreenEffectSettings Checked(ScreenEffectSettings s) {
  if (s.capacity < 1) {
    Log::Warning("ScreenParticleEffect: a capacity of 0 shows nothing; using 1");
    s.capacity = 1;
  }
  if (s.colours.empty()) s.colours.emplace_back(1.0f);
  // The negated comparison is also true for NaN, which a plain `<` would let through; the rain
  // rate below is tested the same way.
  if (!(s.burstIntervalMin > 0.05f)) s.burstIntervalMin = 0.05f;
  s.burstIntervalMax = std::max(s.burstIntervalMax, s.burstIntervalMin);
  if (!(s.rainRate >= 0.0f)) s.rainRate = 0.0f;
  return s;
}

}  // namespace

// `settings` is declared before `pieces`, so the pool is sized from the checked capacity.
ScreenParticleEffect::ScreenParticleEffect(ScreenEffectSettings value)
    : settings(Checked(std::move(value))), pieces(settings.capacity) {}

ScreenParticleEffect::~ScreenParticleEffect() {
  // `system` is null once OnDisable or OnRenderSystemGone has run, so the source is not removed
  // twice.
  if (system != nullptr) system->RemoveOverlaySource(*this);
}

void ScreenParticleEffect::OnEnable() {
  system = RenderSystem::Of(GetEngine());
  if (system != nullptr) system->AddOverlaySource(*this);
  count = 0;
  untilNext = 0.0f;
  rainCarry = 0.0f;
  fresh = true;
  // Counts the current frame as stepped already: a draw later in this same frame shows nothing,
  // and the opening shots come with the next frame drawn.
  steppedFrame = GetTime().FrameCount();
}

void ScreenParticleEffect::OnDisable() {
  if (system != nullptr) system->RemoveOverlaySource(*this);
  system = nullptr;
  count = 0;
}

// Hands out the slot after the last live one, or nullptr when the pool is full. The slot is reset
// because it may still hold a dead piece. Use the pointer at once: removal in Step moves pieces
// between slots.
ScreenParticleEffect::Piece* ScreenParticleEffect::Add() {
  if (count >= pieces.size()) return nullptr;
  Piece& piece = pieces[count++];
  piece = Piece{};
  return &piece;
}

// Only the direction of `aim` counts, not its length. The left cannon's (0.55, 1) is about 61
// degrees, so a spread of 14 fires between 47 and 75.
void ScreenParticleEffect::Fire(glm::vec2 from, glm::vec2 aim, float spreadDegrees, std::uint32_t wanted,
                                float speedMin, float speedMax, float scale) {
  Random& random = EffectRandom();
  const float heading = std::atan2(aim.y, aim.x);
  for (std::uint32_t i = 0; i < wanted; ++i) {
    Piece* piece = Add();
    if (piece == nullptr) return;
    const float angle = heading + glm::radians(random.Range(-spreadDegrees, spreadDegrees));
    piece->position = from;
    piece->velocity = glm::vec2(std::cos(angle), std::sin(angle)) * random.Range(speedMin, speedMax) * scale;
    piece->lifetime = 9.0f;
    piece->size = kPaperSize * random.Range(0.7f, 1.2f) * scale;
    piece->phase = random.Range(0.0f, glm::two_pi<float>());
    piece->colour = settings.colours[static_cast<std::size_t>(random.Range(0, static_cast<int>(settings.colours.size())))];
  }
}

void ScreenParticleEffect::Burst(glm::vec2 at, float scale) {
  Random& random = EffectRandom();
  const glm::vec4 colour =
      settings.colours[static_cast<std::size_t>(random.Range(0, static_cast<int>(settings.colours.size())))];
  // The flash takes its slot before the sparks, so a nearly full pool loses sparks first.
  if (Piece* flash = Add()) {
    flash->position = at;
    flash->lifetime = kFlashSeconds;
    flash->size = kFlashSize * scale;
    flash->colour = colour;
    flash->flash = true;
  }
  for (std::uint32_t i = 0; i < settings.sparksPerBurst; ++i) {
    Piece* spark = Add();
    if (spark == nullptr) return;
    // Evenly round the ring with a little jitter, at speeds that fill the ball rather than only its shell.
    const float angle = glm::two_pi<float>() * (static_cast<float>(i) + random.Range(-0.3f, 0.3f)) /
                        static_cast<float>(settings.sparksPerBurst);
    // The root spreads sparks evenly over the disc's area instead of crowding its centre; speeds
    // run from about 116 to 300 before scaling.
    const float speed = kSparkSpeed * scale * std::sqrt(random.Range(0.15f, 1.0f));
    spark->position = at;
    spark->velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    spark->lifetime = random.Range(1.0f, 1.6f);
    spark->size = kSparkSize * random.Range(0.8f, 1.2f) * scale;
    spark->phase = random.Range(0.0f, glm::two_pi<float>());
    spark->colour = colour;
  }
}

// Emits first and moves afterwards, so new pieces are aged and moved in the same step.
void ScreenParticleEffect::Step(float dt, glm::vec2 screen) {
  Random& random = EffectRandom();
  const float scale = std::max(screen.y, 1.0f) / kReferenceHeight;
  const bool confetti = settings.style == ScreenEffectStyle::Confetti;
  if (confetti) {
    if (fresh) {
      Fire({0.0f, 0.0f}, {0.55f, 1.0f}, 14.0f, settings.cannonCount, 750.0f, 1250.0f, scale);
      Fire({screen.x, 0.0f}, {-0.55f, 1.0f}, 14.0f, settings.cannonCount, 750.0f, 1250.0f, scale);
    }
    // Carrying the fraction keeps the rate independent of frame length: 45 a second at 1/60 s adds
    // 0.75 a frame, which makes three pieces in four frames.
    rainCarry += settings.rainRate * dt;
    for (; rainCarry >= 1.0f; rainCarry -= 1.0f) {
      Piece* piece = Add();
      // Leaving here skips the decrement, so pieces owed stay in `rainCarry` until slots are free.
      if (piece == nullptr) break;
      // Starts just above the top edge, out of sight; the removal test below has no upper bound,
      // so the piece survives there.
      piece->position = {random.Range(0.0f, screen.x), screen.y + 20.0f * scale};
      piece->velocity = glm::vec2(random.Range(-40.0f, 40.0f), -random.Range(60.0f, 160.0f)) * scale;
      piece->lifetime = 12.0f;
      piece->size = kPaperSize * random.Range(0.7f, 1.2f) * scale;
      piece->phase = random.Range(0.0f, glm::two_pi<float>());
      piece->colour =
          settings.colours[static_cast<std::size_t>(random.Range(0, static_cast<int>(settings.colours.size())))];
    }
  } else {
    untilNext -= dt;
    if (fresh || untilNext <= 0.0f) {
      Burst({random.Range(0.15f, 0.85f) * screen.x, random.Range(0.5f, 0.85f) * screen.y}, scale);
      // Set afresh rather than added to, so a long frame gives one burst and no backlog.
      untilNext = random.Range(settings.burstIntervalMin, settings.burstIntervalMax);
    }
  }
  fresh = false;

  const float gravity = (confetti ? kPaperGravity : kSparkGravity) * scale;
  // Exponential decay makes the drag of two half steps equal that of one whole step.
  const float keep = std::exp(-(confetti ? kPaperDrag : kSparkDrag) * dt);
  const float margin = 40.0f * scale;
  for (std::uint32_t i = 0; i < count;) {
    Piece& p = pieces[i];
    p.age += dt;
    const bool gone = p.age >= p.lifetime || p.position.y < -margin || p.position.x < -margin ||
                      p.position.x > screen.x + margin;
    if (gone) {
      // Fills the gap with the last live piece and leaves `i` alone, so the moved piece gets its
      // own turn. This changes the drawing order.
      p = pieces[--count];
      continue;
    }
    // A flash stays where it burst and only ages.
    if (!p.flash) {
      p.velocity.y -= gravity * dt;
      if (confetti) p.velocity.x += kPaperSway * scale * std::sin(p.phase * 0.7f + 2.5f * p.age) * dt;
      p.velocity *= keep;
      p.position += p.velocity * dt;
      // Paper turns over fully in about 0.9 s; a spark twinkles about four times a second.
      p.phase += dt * (confetti ? 7.0f : 25.0f);
    }
    ++i;
  }
}

void ScreenParticleEffect::DrawOverlay(Overlay2D& overlay) {
  const Time& time = GetTime();
  const glm::vec2 screen = glm::vec2(GetEngine().GetInput().ScreenSize());
  // Drawing again within one frame repeats the same picture without moving time on.
  if (time.FrameCount() != steppedFrame) {
    steppedFrame = time.FrameCount();
    Step(time.DeltaTime(), screen);
  }
  if (system == nullptr) return;
  const Texture& dot = settings.sparkTexture != nullptr ? *settings.sparkTexture : system->SoftDot();
  const bool confetti = settings.style == ScreenEffectStyle::Confetti;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    if (confetti) {
      // A flat piece turning over: its width follows the cosine, its back a shade darker.
      const float turn = std::cos(p.phase);
      // The floor keeps a piece seen edge-on visible as a sliver: 2.4 pixels for a size of 20.
      const float width = p.size * std::max(std::abs(turn), 0.12f);
      const float height = p.size * 0.6f;
      glm::vec4 colour = p.colour;
      if (turn < 0.0f) colour = glm::vec4(glm::vec3(colour) * 0.72f, colour.a);
      overlay.DrawRect({p.position.x - 0.5f * width, p.position.y - 0.5f * height, width, height}, colour);
      continue;
    }
    // Stays below 1 because Step drops pieces that reach their lifetime; the fractional power
    // below would give NaN for a negative base.
    const float t = p.age / p.lifetime;
    const auto dotAt = [&](float size, const glm::vec3& colour, float alpha) {
      overlay.DrawImage(dot, {p.position.x - 0.5f * size, p.position.y - 0.5f * size, size, size},
                        glm::vec4(colour, alpha));
    };
    if (p.flash) {
      // Swells from 0.5 to 1.4 times its size while fading from 0.9 to nothing.
      dotAt(p.size * (0.5f + 0.9f * t), glm::mix(glm::vec3(p.colour), glm::vec3(1.0f), 0.5f), 0.9f * (1.0f - t));
      continue;
    }
    // The screen is bright: a spark keeps its own colour in a solid ring round a white-hot middle, with a
    // faint halo of it (a dark one would pile up into a blot where a burst starts), and twinkles as it fades.
    const float fade = std::pow(1.0f - t, 1.2f) * (0.8f + 0.2f * std::sin(p.phase));
    // Widest first, so that the smaller, brighter discs land on top.
    dotAt(p.size * 2.8f, glm::vec3(p.colour), 0.25f * fade);
    dotAt(p.size * 1.5f, glm::vec3(p.colour), fade);
    dotAt(p.size * 0.7f, glm::mix(glm::vec3(p.colour), glm::vec3(1.0f), 0.75f), fade);
  }
}

}  // namespace tumble
