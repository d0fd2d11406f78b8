#pragma once

#include "game/characters/UserControlThirdPerson.h"

#include "game/match/Constants.h"

#include "engine/Ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace tumble {

class Collider;
class PhysicsWorld;

/// The control source of computer characters and chicks. At irregular decisions, 0.3 to 0.8 s apart, it
/// heads for the nearest object carrying the target tag within range, bent away from objects carrying the
/// avoid tag, or wanders in a random direction when no target is in range; between decisions it keeps its
/// last move. It writes only `state.move`, scaled by `ControlIntensity`. Added at run time by the match
/// manager, which changes its tags as roles change; changes take effect at the next decision.
class UserControlAI : public UserControlThirdPerson {
public:
  /// Tag of the objects to head for.
  void SetTargetTag(std::string tag) { tagToTarget = std::move(tag); }
  /// Tag of the objects to push away from; empty turns avoidance off.
  void SetAvoidTag(std::string tag) { tagToAvoid = std::move(tag); }
  /// Search radius around the character, in metres.
  void SetRange(float range) { radiusWorld = range; }

protected:
  void OnEnable() override;
  void OnFrameTick() override;

private:
  static constexpr std::size_t kResultCapacity = 20;

  std::array<Collider*, kResultCapacity> m_Results{};  // the query's buffer, reused at every decision
  std::uint32_t layerMaskWorld = std::uint32_t{1} << Constants::LayerAnimation;
  float radiusWorld = 30.0f;  // m
  std::string tagToTarget = "Chick";
  std::string tagToAvoid;  // empty: no avoidance
  float lockTreshold = 0.3f;  // s until the next decision, redrawn at each one
  float accTime = 0.3f;       // s since the last decision; equal to lockTreshold so the first tick decides
  Ref<PhysicsWorld> world;    // found at enable
};

}  // namespace tumble
