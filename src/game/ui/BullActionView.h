#pragma once

#include "game/match/EaterBase.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

namespace tumble {

class CharacterThirdPerson;
class Eatable;
class LevelManager;
struct Template;

/// Pop-up effects of the bull's meals, built as children of this view: one when the human player drives
/// the bull that eats, another when the human player is the one eaten. "The human player" is whoever a
/// touch joystick controls. The effects take care of their own lifetime.
class BullActionView : public Component {
public:
  /// Effect of a meal of the bull the human player drives. Owned by the resource store; none when null.
  const Template* bullHitPlayerEffectPrefab = nullptr;
  /// Effect of the human player being eaten. Owned by the resource store; none when null.
  const Template* playerHitByBullEffectPrefab = nullptr;

  /// Listens to the meals of `levelManager`'s bull (leaving a bull listened to before). Subscribed after
  /// the manager's own meal handler, so the smash points are already counted when an effect shows.
  void StartBullActionEffect(LevelManager& levelManager);
  /// Stops listening to that bull; nothing happens when this view listens to another one.
  void StopBullActionEffect(LevelManager& levelManager);

private:
  void OnBullAte(SceneObject& eater, Eatable& eaten);
  void Unsubscribe();

  Ref<CharacterThirdPerson> bull;
  Subscription<EaterBase, SceneObject&, Eatable&> meals;  // the bull's
};

}  // namespace tumble
