/*
 * Steers a computer player by writing a fresh move direction each frame, taken from the ball, the
 * goal and one random draw.
 */
#include "game/soccer/UserControlSoccerAI.h"

#include "game/characters/CharacterThirdPerson.h"

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"

namespace tumble {

void UserControlSoccerAI::OnFrameTick() {
  const SceneObject* ball = SoccerBall.Get();
  if (ball == nullptr || !ball->ActiveInHierarchy()) return;
  const float r = GetRandom().Value();
  const glm::vec3 b = ball->Position();
  const glm::vec3 d = Normalize(TargetGoalPostion - b);
  // With the ball at x = 0, the goal at x = 10 and r = 0.5, the aim point lies at x = -1.5.
  const glm::vec3 aim = b - d * (1.0f + r);
  const CharacterThirdPerson* character = LinkedCharacter();
  if (character == nullptr) return;
  state.move = Normalize(aim - character->Object().Position());
}

}  // namespace tumble
