#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class Eatable;
class LevelManager;
enum class GameState : std::int32_t;

/// Watches a chick match and sums it up for `--report`: chicks spawned, who owned the bull, who ate and was
/// eaten, falls, the longest time down and the ground each character covered. It finds the scene's match
/// manager on its first frame and the roster once it is built; on a scene without a match it reports the
/// run alone.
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
  void OnDestroy() override;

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
  };

  void Hook();
  void Sample();
  Tally* TallyOf(const CharacterThirdPerson* character);
  void OnStateChanged(GameState state);
  void OnCharacterAte(SceneObject& who, Eatable& eaten);
  void OnBullAte(SceneObject& who, Eatable& eaten);
  void OnFell(CharacterThirdPerson& character);

  Ref<LevelManager> manager;
  Ref<CharacterThirdPerson> bull;
  std::vector<Tally> tallies;
  Ref<CharacterThirdPerson> lastOwner;
  int bullChanges = 0;
  bool searched = false;
  bool hooked = false;
  bool over = false;
  std::string finalState = "Idle";
};

}  // namespace tumble
