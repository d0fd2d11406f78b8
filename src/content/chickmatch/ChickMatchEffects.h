#pragma once

#include "game/match/GameState.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <vector>

namespace tumble {

class CharacterThirdPerson;
class EaterBase;
class Eatable;
class LevelManager;

/// The chick match's feedback beyond the stun stars, asked of the scene's effects manager: a fireworks
/// burst where the bull eats a character, a puff of dust and feathers where a chick is eaten, and a flash
/// on the bull as a character becomes it. It only listens: the match runs the same with or without it.
class ChickMatchEffects : public Component {
public:
  /// Required.
  Ref<LevelManager> Manager;

protected:
  void OnFirstActivation() override;
  void OnLateTick() override;

private:
  using MealSubscription = Subscription<EaterBase, SceneObject&, Eatable&>;

  void OnGameStateChanged(GameState state);
  void OnBullMeal(SceneObject& who, Eatable& eaten);
  void OnChickMeal(SceneObject& who, Eatable& eaten);

  Subscription<LevelManager, GameState> states;
  MealSubscription bullMeals;
  std::vector<MealSubscription> chickMeals;  // the roster's, during GamePlay
  Ref<CharacterThirdPerson> lastBullOwner;   // to see a new one come
};

}  // namespace tumble
