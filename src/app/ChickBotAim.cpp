/*
 * Picks a chick-match bot's direction in one pass over the colliders around it. The nearest
 * standing object with the wanted tag gives a unit pull, a nearby bull adds a push away, and the
 * arena's middle serves when the two leave nothing.
 */
#include "app/ChickBotAim.h"

#include "content/chickmatch/GamePlayScene.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/Constants.h"
#include "game/match/LevelManager.h"

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <limits>
#include <string_view>

namespace tumble {

namespace {

constexpr float kSearchRadius = 40.0f;
constexpr float kDashReach = 2.0f;  // metres to a target at which the bot dashes
constexpr float kBullFear = 7.0f;   // metres within which the bull bends the path away

// An object without a CharacterThirdPerson of its own counts as standing.
bool Standing(const SceneObject& object) {
  const auto* character = object.GetComponent<CharacterThirdPerson>();
  return character == nullptr || character->IsStanding();
}

}  // namespace

glm::vec3 ChickBotDirection(PhysicsWorld& physics, const LevelManager& manager, const CharacterThirdPerson& body,
                            std::span<Collider*> scratch, bool& closeToTarget) {
  closeToTarget = false;
  const CharacterThirdPerson* bull = manager.Bull.Get();
  const bool drivingBull = &body == bull;
  const std::string_view wanted = drivingBull ? Constants::TagPlayer : Constants::TagChick;
  const glm::vec3 at = body.Object().Position();

  const int count = physics.OverlapSphere(at, kSearchRadius, scratch, 1u << Constants::LayerAnimation);
  glm::vec3 target(0.0f);
  // Holds a squared distance, height included, which spares a square root per hit.
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < count; ++i) {
    const SceneObject& object = scratch[static_cast<std::size_t>(i)]->Object();
    if (&object == &body.Object() || !object.CompareTag(wanted) || !Standing(object)) continue;
    const glm::vec3 offset = object.Position() - at;
    const float distance = glm::dot(offset, offset);
    if (distance < best) {
      best = distance;
      target = offset;
    }
  }
  glm::vec3 direction = Normalize(glm::vec3(target.x, 0.0f, target.z));
  // Squared on both sides: within 2 m means below 4. With no target found, best is still the
  // largest float and the result is false.
  closeToTarget = best < kDashReach * kDashReach;
  if (!drivingBull && bull != nullptr && bull->Object().ActiveInHierarchy()) {
    const glm::vec3 away = at - bull->Object().Position();
    const float distance = glm::length(glm::vec2(away.x, away.z));
    // The push grows from 0 at 7 m toward 2 at the bull itself. At 3.5 m it is 1, as strong as the
    // target's pull, and any closer it outweighs it.
    if (distance < kBullFear) direction += 2.0f * (1.0f - distance / kBullFear) * Normalize(glm::vec3(away.x, 0.0f, away.z));
  }
  // Nothing in sight: head for the middle of the arena.
  if (VectorsEqual(direction, glm::vec3(0.0f))) {
    // Also reached when the push and the pull cancel out.
    const glm::vec3 toMiddle = kGamePlayArenaCentre - at;
    direction = Normalize(glm::vec3(toMiddle.x, 0.0f, toMiddle.z));
  }
  // Pull and push together can be nearly 3 long, so the sum is brought back to unit length.
  return Normalize(direction);
}

}  // namespace tumble
