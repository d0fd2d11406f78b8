#pragma once

#include "game/characters/UserControlThirdPerson.h"

#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace tumble {

/// The control source of every computer player of a soccer match: it runs for a point 1 to 2 m behind
/// the ball on the side away from the goal it attacks, so that reaching the ball pushes it goalwards. The
/// point moves along the goal–ball line each frame by one random draw, which keeps an arrived player
/// pushing. While the ball is hidden it writes nothing.
class UserControlSoccerAI : public UserControlThirdPerson {
public:
  /// The point attacked, world metres: the opposing goal's marker, copied when the source is made.
  glm::vec3 TargetGoalPostion{0.0f};
  /// The ball body, whose position and activity are read every frame.
  Ref<SceneObject> SoccerBall;

protected:
  /// Replaces the keyboard reading of the base: one unit move toward the aim point behind the ball.
  void OnFrameTick() override;
};

}  // namespace tumble
