#pragma once

#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EaterBase.h"
#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "game/match/MatchReport.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tumble {

class CharacterRig;
class CharacterThirdPerson;
class Eatable;

/// Watches a chick match and sums it up for the match report: chicks spawned, who owned the bull, who ate and
/// was eaten, falls, the longest time down and the ground each character covered. It finds the scene's
/// match manager on its first frame and the roster once it is built; on a scene without a match it reports
/// the run alone. The program attaches it and writes the report out.
class MatchRecorder : public MatchReport {
public:
  /// True once the match reached End.
  bool MatchOver() const override { return over; }
  /// The report as one JSON object with the keys scene, seed, game_seconds, frames, state, chicks_spawned,
  /// bull_changes, ranking and characters (name, is_player, smash_points, chicks_eaten, times_bull,
  /// times_eaten, falls, longest_down_s, knock_downs, rest_to_stand_median_s, rest_to_stand_worst_s,
  /// distance_m). A knock-down is each fall: from standing, or again before the character was up. Its time
  /// to stand runs from the moment the fallen body comes to rest to the moment it stands; a fall that a
  /// new one interrupts, or that ends with the character hidden (made the bull), has none.
  /// longest_down_s is the longest stretch of not standing, falls on falls included.
  nlohmann::json Report() const override;

protected:
  void OnFrameTick() override;

private:
  struct Tally {
    Ref<CharacterThirdPerson> character;
    Ref<CharacterRig> rig;  // where the character was last found: a search casts every component up the way
    int chicksEaten = 0;
    int timesBull = 0;
    int timesEaten = 0;
    int falls = 0;
    double downSince = -1.0;  // game seconds; -1 while standing
    double restSince = -1.0;  // game seconds the fallen body came to rest; -1 while moving or standing
    double longestDown = 0.0;
    int knockDowns = 0;
    bool wasUnpinned = false;  // the puppet's balance, as last sampled
    float unpinnedFor = 0.0f;  // its seconds in that state, as last sampled
    std::vector<double> restToStand;  // seconds from coming to rest to standing, per get-up
    GroundCovered ground;
    float lowest = 0.0f;  // metres: the lowest height of its origin while in play (start: the floor's)
    Subscription<EaterBase, SceneObject&, Eatable&> meals;
    Subscription<DispatchLostBalanceEvent, CharacterThirdPerson&> fallen;
  };

  void Hook();
  void Sample();
  /// A fall of `tally`'s character ends at `now`: it stood up (`stood`), or it was hidden.
  void EndDown(Tally& tally, double now, bool stood);
  Tally* TallyOf(const CharacterThirdPerson* character);
  /// The rig of a tally's live character.
  CharacterRig* RigOf(Tally& tally);
  void OnStateChanged(GameState state);
  void OnCharacterAte(SceneObject& who, Eatable& eaten);
  void OnBullAte(SceneObject& who, Eatable& eaten);
  void OnFell(CharacterThirdPerson& character);

  Ref<LevelManager> manager;
  std::vector<Tally> tallies;
  Subscription<LevelManager, GameState> stateChanges;
  Subscription<EaterBase, SceneObject&, Eatable&> bullMeals;
  Ref<CharacterThirdPerson> lastOwner;
  int bullChanges = 0;
  bool searched = false;
  bool hooked = false;
  bool over = false;
  std::string finalState = "Idle";
};

}  // namespace tumble
