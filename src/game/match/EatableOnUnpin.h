#pragma once

#include "game/match/Eatable.h"

#include "engine/Ref.h"

namespace tumble {

class PuppetBehaviour;

/// A puppet character as an eatable: eating knocks its puppet over instead of removing it (the roster
/// template turns `AutoDestroy` off). It is edible again once revived and its puppet is up.
class EatableOnUnpin : public Eatable {
public:
  /// The character's puppet behaviour (set in the template).
  Ref<PuppetBehaviour> puppetBehaviour;

  /// Alive and the puppet not lying unpinned.
  bool CanEat() override;
  /// Unpins the puppet, then eats as any eatable.
  void Eat() override;
};

}  // namespace tumble
