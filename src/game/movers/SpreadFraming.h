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
  float marginMetres = 2.0f;  ///< room kept around the farthest one
  /// Half the width of floor in view (world x) per metre of view distance, clear of the side panels: with
  /// the game's 40° field of view on a 16:9 screen.
  float widthPerDistance = 0.6f;
  /// Half the depth of floor in view (world z) per metre of view distance, clear of the top panels: less
  /// than the width, the floor being seen at a slant (55° down).
  float depthPerDistance = 0.35f;
  float baseDistance = 14.0f;      ///< the camera's own distance from the rig, metres
  float maxExtraDistance = 20.0f;  ///< never backs off farther than this, metres: beyond, the edges may go out
};

/// Where a rig goes to frame a group: the middle of their bounding box, and how far back along the
/// camera's line of sight (metres beyond its own distance) so that every one of them is in view.
struct Framing {
  glm::vec3 centre{0.0f};
  float extraDistance = 0.0f;
};

/// The framing of `points` (world positions); a zero framing for none. The view distance needed is the
/// larger of the box's half width and half depth (plus the margin), each over what a metre of distance
/// shows.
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
