#pragma once

#include "game/soccer/UnlockCondition.h"

namespace tumble {

/// Not in this version of the game: never unlocked.
class UnlockConditionFutureUpdate : public UnlockCondition {
public:
  bool IsConditionMet() const override { return false; }
  float GetProgress() const override { return 0.0f; }
  std::string GetDescription() const override { return "MORE COMING IN NEXT UPDATE!"; }
};

}  // namespace tumble
