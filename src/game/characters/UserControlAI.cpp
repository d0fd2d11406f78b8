#include "game/characters/UserControlAI.h"

#include "game/characters/CharacterThirdPerson.h"

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <limits>
#include <span>

namespace tumble {

namespace {

// Seconds between decisions: kMinLock plus a uniform share of up to kLockSpread.
constexpr float kMinLock = 0.3f;
constexpr float kLockSpread = 0.5f;

}  // namespace

void UserControlAI::OnEnable() { world = PhysicsWorld::Of(GetEngine()); }

void UserControlAI::OnFrameTick() {
  const CharacterThirdPerson* character = linkedCharacterController.Get();
  if (character == nullptr) return;
  accTime += GetTime().DeltaTime();
  if (accTime < lockTreshold) return;

  accTime = 0.0f;
  Random& random = GetRandom();
  lockTreshold = random.Range(0.0f, kLockSpread) + kMinLock;

  const SceneObject& self = character->Object();
  const glm::vec3 position = self.Position();
  PhysicsWorld* physics = world.Get();
  const int count = physics != nullptr ? physics->OverlapSphere(position, radiusWorld, m_Results, layerMaskWorld) : 0;

  glm::vec3 target(0.0f);
  float best = std::numeric_limits<float>::max();
  glm::vec3 avoid(0.0f);
  for (const Collider* found : std::span(m_Results).first(static_cast<std::size_t>(count))) {
    const SceneObject& other = found->Object();
    if (&other == &self) continue;
    if (other.CompareTag(tagToTarget)) {
      const glm::vec3 candidate = other.Position() - position;
      const float distance = glm::dot(candidate, candidate);
      if (distance < best) {  // strictly: on a tie the collider returned first stays
        best = distance;
        target = candidate;
      }
    } else if (!tagToAvoid.empty() && other.CompareTag(tagToAvoid)) {
      // Unnormalised on purpose: the farther an avoided object is within range, the harder it pushes.
      avoid += position - other.Position();
    }
  }

  // A target that cancels the avoidance exactly gives a zero move: the character stands until the next
  // decision.
  state.move = target != glm::vec3(0.0f) ? Normalize(target + avoid) : OnUnitSphere(random);
  state.move *= ControlIntensity;
}

}  // namespace tumble
