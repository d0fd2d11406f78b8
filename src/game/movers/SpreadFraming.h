#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <span>
#include <utility>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class UserControlThirdPerson;

/// How far a camera rig may back off to keep a group in view.
struct FramingLimits {
  float marginMetres = 2.0f;         ///< room kept around the farthest one
  float distancePerMetre = 1.6f;     ///< view distance needed per metre of spread (the pitch and field of view)
  float baseDistance = 14.0f;        ///< the camera's own distance from the rig, metres
  float maxExtraDistance = 14.0f;    ///< never backs off farther than this, metres: beyond, the edges may go out
};

/// Where a rig goes to frame a group: the middle of their bounding box, and how far back along the
/// camera's line of sight (metres beyond its own distance) so that every one of them is in view.
struct Framing {
  glm::vec3 centre{0.0f};
  float extraDistance = 0.0f;
};

/// The framing of `points` (world positions); a zero framing for none. The spread is the farthest point's
/// horizontal distance from the box's middle.
Framing FrameSpread(std::span<const glm::vec3> points, const FramingLimits& limits);

/// Moves a camera rig (not parented to anyone) so that every local player's character stays in view: to the
/// middle of their spread, backed off along `ViewCamera`'s line of sight as far as the spread needs, within
/// `Limits`. Each player is a control source and the roster character shown while it drives none; the
/// character a source drives (the bull too) is what is framed. With no one to frame it leaves the rig be.
class SpreadFraming : public Component {
public:
  /// Each local player: their control source, and their own character.
  std::vector<std::pair<Ref<UserControlThirdPerson>, Ref<CharacterThirdPerson>>> Targets;
  /// The camera under the rig whose line of sight the rig backs off along; empty: straight up.
  Ref<SceneObject> ViewCamera;
  FramingLimits Limits;

  /// The framing of the last frame tick.
  const Framing& Current() const { return current; }

protected:
  void OnFrameTick() override;

private:
  Framing current;
  std::vector<glm::vec3> points;  // kept for its room
};

}  // namespace tumble
