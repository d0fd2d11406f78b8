/*
 * Reports full progress without asking the save data, so IsConditionMet, which compares that
 * progress with 1, is true on each call.
 */
#pragma once

#include "game/soccer/UnlockCondition.h"

namespace tumble {

/// Unlocked from the start.
class UnlockConditionAlwaysTrue : public UnlockCondition {
public:
  bool IsConditionMet() const override { return GetProgress() >= 1.0f; }
  float GetProgress() const override { return 1.0f; }
  std::string GetDescription() const override { return {}; }
};

}  // namespace tumble
