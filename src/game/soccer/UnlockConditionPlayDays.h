#pragma once

#include "game/soccer/UnlockCondition.h"

#include <cstdint>

namespace tumble {

/// Unlocked `days` days after the first play (the daily-reward time stamp of the save data).
class UnlockConditionPlayDays : public UnlockCondition {
public:
  std::int32_t days = 1;

  bool IsConditionMet() const override { return GetProgress() >= 1.0f; }
  /// Hours since the first play over `days` × 24, at most 1 (negative when the clock is set back).
  float GetProgress() const override;
  std::string GetDescription() const override;
};

}  // namespace tumble
