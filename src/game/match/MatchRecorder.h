#pragma once

#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EaterBase.h"
#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class Eatable;

/// Watches a chick match and sums it up for the match report: chicks spawned, who owned the bull, who ate and
/// was eaten, falls, the longest time down and the ground each character covered. It finds the scene's
/// match manager on its first frame and the roster once it is built; on a scene without a match it reports
/// the run alone. The program attaches it and writes the report out.
class MatchRecorder : public Component {
public:
  /// Seed of the run, written into the report.
  std::uint32_t seed = 0;

  /// True once the match reached End.
  bool MatchOver() const { return over; }
  /// The report as one JSON object with the keys scene, seed, game_seconds, frames, state, chicks_spawned,
  /// bull_changes, ranking and characters (name, is_player, smash_points, chicks_eaten, times_bull,
  /// times_eaten, falls, longest_down_s, distance_m).
  nlohmann::json Report() const;

protected:
  void OnFrameTick() override;

private:
  struct Tally {
    Ref<CharacterThirdPerson> character;
    int chicksEaten = 0;
    int timesBull = 0;
    int timesEaten = 0;
    int falls = 0;
    double downSince = -1.0;  // game seconds; -1 while standing
    double longestDown = 0.0;
    double distance = 0.0;
    glm::vec3 last{0.0f};
    bool seen = false;  // `last` holds a position
    Subscription<EaterBase, SceneObject&, Eatable&> meals;
    Subscription<DispatchLostBalanceEvent, CharacterThirdPerson&> fallen;
  };

  void Hook();
  void Sample();
  Tally* TallyOf(const CharacterThirdPerson* character);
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
