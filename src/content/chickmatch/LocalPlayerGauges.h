#pragma once

#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <vector>

namespace tumble {

class GuageView;
class TextLabel;

/// With two or more local players, gives each a chick gauge of their own: gauge i follows player i's
/// character and carries their name in their colour. The first gauge is the interface manager's, which
/// links it; this links the others and shows as many as there are players. With fewer than two players it
/// leaves the first gauge as it is and keeps the others hidden.
class LocalPlayerGauges : public Component {
public:
  Ref<LevelManager> Manager;
  /// The gauges, the interface manager's first.
  std::vector<Ref<GuageView>> Gauges;
  /// A name label on each gauge, hidden for a single player.
  std::vector<Ref<TextLabel>> Names;

protected:
  void OnFirstActivation() override;

private:
  void OnStateChanged(GameState state);

  Subscription<LevelManager, GameState> stateChanges;
};

}  // namespace tumble
