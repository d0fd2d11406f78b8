/*
 * Gathers the positions of the characters now being played, frames their bounding box, and places
 * the rig at its centre, moved back against the line of sight. With nobody active, both the rig
 * and the last framing stay as they were.
 */
#include "game/movers/SpreadFraming.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlThirdPerson.h"

#include "engine/SceneObject.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

namespace tumble {

Framing FrameSpread(std::span<const glm::vec3> points, const FramingLimits& limits) {
  if (points.empty()) return {};
  glm::vec3 low = points.front();
  glm::vec3 high = points.front();
  for (const glm::vec3& point : points) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  const glm::vec3 centre = 0.5f * (low + high);
  const glm::vec3 half = 0.5f * (high - low);
  // With the default limits, half extents of 10 by 3 m need 12 / 0.6 = 20 m for the width and 5 /
  // 0.35 = 14.3 m for the depth; 20 wins, so the rig backs off 6 m beyond the base 14.
  const float distance = std::max((half.x + limits.marginMetres) / limits.widthPerDistance,
                                  (half.z + limits.marginMetres) / limits.depthPerDistance);
  const float needed = distance - limits.baseDistance;
  // A tight group gives a negative need, which becomes 0.
  return {centre, std::clamp(needed, 0.0f, limits.maxExtraDistance)};
}

void SpreadFraming::OnFrameTick() {
  points.clear();
  for (const auto& [control, own] : Targets) {
    const UserControlThirdPerson* source = control.Get();
    const CharacterThirdPerson* driven = source != nullptr ? source->LinkedCharacter() : nullptr;
    // Before play links the sources, and after a source's character is hidden, the player's own one.
    if (driven == nullptr || !driven->Object().ActiveInHierarchy()) driven = own.Get();
    if (driven != nullptr && driven->Object().ActiveInHierarchy()) points.push_back(driven->Object().Position());
  }
  if (points.empty()) return;
  current = FrameSpread(points, Limits);
  const SceneObject* camera = ViewCamera.Get();
  const glm::vec3 sight = camera != nullptr ? camera->Forward() : glm::vec3(0.0f, -1.0f, 0.0f);
  Object().SetPosition(current.centre - sight * current.extraDistance);
}

}  // namespace tumble
