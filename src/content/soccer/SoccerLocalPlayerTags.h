#pragma once

#include "game/match/GameState.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

namespace tumble {

class LevelManager;
class LevelManagerSoccerMode;
class POITracker;
class Scene;

/// Name tags over the local players' characters in a soccer match ("P1".."P4", the chick match's tag, an
/// icon at the screen's edge while one is out of view), so that each finds their own among their team. From
/// GamePlay to End; with nobody joined it shows nothing, the single player being the one the camera rides.
class SoccerLocalPlayerTags : public Component {
public:
  /// The match whose local players are tagged; required.
  Ref<LevelManagerSoccerMode> Manager;
  /// Makes and owns the tags; required.
  Ref<POITracker> Tracker;

protected:
  void OnFirstActivation() override;

private:
  void OnStateChanged(GameState state);

  Subscription<LevelManager, GameState> stateChanges;
};

/// The tags' own canvas, under the rest of the interface, with its tracker and a SoccerLocalPlayerTags.
SoccerLocalPlayerTags& BuildSoccerLocalPlayerTags(Scene& scene, LevelManagerSoccerMode& manager);

}  // namespace tumble
