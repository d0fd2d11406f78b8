#pragma once

#include "game/match/LevelManager.h"

#include <glm/vec3.hpp>

namespace tumble {

/// The chick match with a marker that follows the bull: while the human player drives the bull the marker
/// sits at a fixed place under its parent, otherwise it stands where the bull is.
class LevelManagerBullsMode : public LevelManager {
public:
  /// The marker; required.
  Ref<SceneObject> MapCentre;

protected:
  /// Checks `MapCentre`, then sets up as the chick match does.
  void OnFirstActivation() override;
  void OnFrameTick() override;

private:
  glm::vec3 centreForBull{-4.26f, 0.0f, 6.0f};  // local position while the player drives the bull
};

}  // namespace tumble
