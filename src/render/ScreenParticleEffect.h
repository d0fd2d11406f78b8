#pragma once

#include "render/OverlaySource.h"

#include "engine/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace tumble {

class RenderSystem;
class Texture;

/// What a screen effect shows.
enum class ScreenEffectStyle : std::uint8_t {
  Confetti,   ///< two cannons from the bottom corners when it comes on, then a rain of paper from the top
  Fireworks,  ///< bursts of sparks at random places in the upper screen, one after another
};

/// How a screen effect looks: plain data, checked once when the effect is made. Pixels are given for a
/// 720-pixel-high screen and scale with the screen's height.
struct ScreenEffectSettings {
  ScreenEffectStyle style = ScreenEffectStyle::Confetti;
  /// Pieces alive at once, fixed when the effect is made (at least 1).
  std::uint32_t capacity = 600;
  /// Colours of the pieces as they appear on the screen (sRGB, alpha); at least one.
  std::vector<glm::vec4> colours{{1.0f, 1.0f, 1.0f, 1.0f}};
  /// Confetti: pieces per second of the rain; each cannon fires `cannonCount` at once.
  float rainRate = 45.0f;
  std::uint32_t cannonCount = 90;
  /// Fireworks: seconds between bursts (drawn between the two), and sparks per burst.
  float burstIntervalMin = 0.45f;
  float burstIntervalMax = 0.8f;
  std::uint32_t sparksPerBurst = 70;
  /// Fireworks: the picture of a spark and its flash, owned by the render system; nullptr draws its soft dot.
  const Texture* sparkTexture = nullptr;
};

/// Confetti or fireworks drawn over the interface: an overlay source that adds itself to the render system
/// while enabled and active, after the interface, so it is drawn on top. Switching its object on and off
/// is how it is shown and hidden; coming on starts it afresh. Pieces move in screen pixels by the frame's
/// game time, only in frames that are drawn (a headless run makes none). Random draws come from
/// EffectRandom. Nothing allocates after construction.
class ScreenParticleEffect : public Component, public OverlaySource {
public:
  explicit ScreenParticleEffect(ScreenEffectSettings settings);
  ~ScreenParticleEffect() override;

  const ScreenEffectSettings& Settings() const { return settings; }
  /// Pieces on the screen now.
  std::uint32_t PieceCount() const { return count; }

  /// Moves the pieces on by the frame's game time and queues them; the render system calls it in each
  /// frame it draws.
  void DrawOverlay(Overlay2D& overlay) override;
  void OnRenderSystemGone() override { system = nullptr; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  struct Piece {
    glm::vec2 position{0.0f};  // pixels, origin bottom-left
    glm::vec2 velocity{0.0f};  // pixels per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 10.0f;        // pixels
    float phase = 0.0f;        // radians: the flip of paper, the twinkle of a spark
    glm::vec4 colour{1.0f};
    bool flash = false;        // fireworks: the bright puff where a burst starts
  };

  void Step(float deltaTime, glm::vec2 screen);
  void Fire(glm::vec2 from, glm::vec2 aim, float spreadDegrees, std::uint32_t pieces, float speedMin,
            float speedMax, float scale);
  void Burst(glm::vec2 at, float scale);
  Piece* Add();

  ScreenEffectSettings settings;
  std::vector<Piece> pieces;  // [0, count) alive
  std::uint32_t count = 0;
  float untilNext = 0.0f;     // fireworks: seconds to the next burst
  float rainCarry = 0.0f;     // confetti: a fraction of a piece owed
  bool fresh = true;          // nothing fired since it came on
  std::uint64_t steppedFrame = 0;  // frame count of the last step: one step a frame
  RenderSystem* system = nullptr;  // while registered
};

}  // namespace tumble
