#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tumble {

class Scene;
class SceneObject;

/// The pitch inside its walls, metres: x across, z along, centred on the world origin. The red team
/// defends the goal at −z and attacks the one at +z, so the player's camera looks up the pitch at the goal
/// it attacks.
inline constexpr glm::vec2 kSoccerPitchSize{16.0f, 26.0f};
/// The goal mouth, metres: its width along x between the posts' middles, and the crossbar's height.
inline constexpr float kSoccerGoalWidth = 5.0f;
inline constexpr float kSoccerGoalHeight = 1.8f;
/// How far each goal's net reaches behind its end wall, metres.
inline constexpr float kSoccerGoalDepth = 1.6f;

/// The goal volumes and their marker objects, made by BuildSoccerPitch.
struct SoccerGoals {
  SceneObject& mySideGoal;           ///< the goal at −z, which red defends
  SceneObject& mySideGoalMarker;     ///< its middle, on the floor
  SceneObject& theirSideGoal;        ///< the goal at +z, which red attacks
  SceneObject& theirSideGoalMarker;
};

/// Builds the pitch: the floor on the board layer with mowing stripes and painted lines, low walls all round
/// whose colliders reach far outward, unseen tall boundaries above them, and a goal in each end wall (posts,
/// crossbar, net and the goal volume, a trigger on an object of its own behind the goal line).
SoccerGoals BuildSoccerPitch(Scene& scene);

/// Whether `at` lies on the pitch or inside one of the goals, with `slack` metres to spare all round, and
/// not below the floor.
bool OnSoccerPitch(const glm::vec3& at, float slack = 0.0f);

}  // namespace tumble
