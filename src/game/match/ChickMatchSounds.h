#pragma once

#include "game/match/MatchSounds.h"

#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EaterBase.h"
#include "game/match/LevelManager.h"

#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <vector>

namespace tumble {

class CharacterThirdPerson;
class Eatable;

/// The chick match's sounds, from its manager's events: on top of every match's (MatchSounds), a peep for
/// each chick eaten, where it was eaten; the bull's snort when a character takes it over and its thump
/// when it eats one; a heavier knock when a character loses balance; knocks and dashes of the roster and
/// the bull. Sits beside the manager; the roster is heard from the countdown on, when it is built.
class ChickMatchSounds : public MatchSounds {
public:
  /// The chick match's manager. Required.
  Ref<LevelManager> Manager;

protected:
  void OnFirstActivation() override;
  LevelManager* Match() const override { return Manager.Get(); }
  /// The human ("Me", the roster's first) has the most smash points; ties go to the earlier character, as
  /// the result page ranks them.
  bool PlayerWon() const override;
  void PlayStateSounds(GameState state) override;

private:
  void ListenToRoster();
  void OnChickEaten(SceneObject& eater, Eatable& chick);
  void OnBullMeal(SceneObject& bull, Eatable& eaten);
  void OnFall(CharacterThirdPerson& character);
  void OnChickCounters(const LevelManager::CharacterCounters& counters);

  using MealSubscription = Subscription<EaterBase, SceneObject&, Eatable&>;
  std::vector<MealSubscription> meals;
  std::vector<Subscription<DispatchLostBalanceEvent, CharacterThirdPerson&>> falls;
  Subscription<LevelManager, const LevelManager::CharacterCounters&> chickCounters;
  Ref<CharacterThirdPerson> bullOwner;  // the owner last heard, to hear a takeover
  bool rosterHeard = false;
};

}  // namespace tumble
