#pragma once

#include "game/match/GameState.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <glm/vec3.hpp>

namespace tumble {

class LevelManager;
class LevelManagerSoccerMode;

/// Puts the teams in their shirts: every humanoid of the manager's red team in `RedShirt`, of the blue team
/// in `BlueShirt`, over each character's own colours. It dresses them at its first activation and again at
/// each countdown, so the character the player chose (made by the manager at its own first activation)
/// plays in the team's shirt too.
class SoccerTeamKits : public Component {
public:
  /// Required.
  Ref<LevelManagerSoccerMode> Manager;
  glm::vec3 RedShirt{1.0f, 0.0f, 0.0f};
  glm::vec3 BlueShirt{0.0f, 0.0f, 1.0f};

  /// Dresses both teams now.
  void Dress();

protected:
  void OnFirstActivation() override;

private:
  void OnStateChanged(GameState state);

  Subscription<LevelManager, GameState> stateChanges;
};

}  // namespace tumble
