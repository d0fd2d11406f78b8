#pragma once

#include "engine/Template.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tumble {

class Resources;
class Scene;
class SceneObject;

/// A ball of the soccer catalogue as the designer made it: its look and collider (the template) and the
/// physics its body takes at kick-off (mass, drag and angular drag go to the catalogue entry).
struct SoccerBallDesign {
  /// How the surface is painted.
  enum class Pattern : std::uint8_t {
    Patches,  ///< dark patches on white: the classic football
    Segments, ///< coloured segments meeting at the poles: the beach ball
    Band,     ///< one band round the middle: the rubber ball
    Seams,    ///< two seams crossing: the medicine ball
  };

  std::string_view name;  ///< the last part of the template's path
  float radius = 0.3f;    ///< metres
  float mass = 0.5f;      ///< kilograms
  float drag = 0.5f;
  float angularDrag = 0.2f;
  float bounciness = 0.4f;  ///< of the ball's own surface; it wins over what it bounces on
  Pattern pattern = Pattern::Patches;
  glm::vec3 colour{1.0f};  ///< linear RGB of the ball
  glm::vec3 accent{0.0f};  ///< of its pattern
};

/// Where the ball looks live in the resource store: this, then the name.
inline constexpr std::string_view kSoccerBallPathRoot = "Soccer/Balls/";

/// The soccer balls, in catalogue order: the classic football, a light beach ball, a bouncy rubber ball
/// and a heavy medicine ball.
std::span<const SoccerBallDesign> SoccerBallDesigns();

/// kSoccerBallPathRoot + `name`.
std::string SoccerBallPath(std::string_view name);

/// A ball's look: its root carries the SphereCollider (on Constants::LayerRagdoll, with the design's
/// bounce) and the meshes. The match manager makes it a child of the ball body, whose mass and drag it sets
/// from the catalogue.
Template MakeSoccerBallTemplate(const SoccerBallDesign& design);

/// The ball's body at `position`, the object its look goes under: a continuously detected rigid body on the
/// muscles' layer (characters push the ball with their bodies; their capsules pass through it) whose hard
/// bounces rumble the pad and whose wall hits flash (BallDoThingsOnBounce).
SceneObject& BuildSoccerBallBody(Scene& scene, const glm::vec3& position);

/// Registers every design's template under its path.
void RegisterSoccerBallTemplates(Resources& resources);

}  // namespace tumble
