#pragma once

#include "game/soccer/UnlockCondition.h"

#include <cstdint>

namespace tumble {

/// Unlocked after `winCount` won matches.
class UnlockConditionWinGames : public UnlockCondition {
public:
  std::int32_t winCount = 10;

  bool IsConditionMet() const override { return GetProgress() >= 1.0f; }
  /// Wins over `winCount`, at most 1.
  float GetProgress() const override;
  std::string GetDescription() const override;
};

}  // namespace tumble
