#pragma once

#include "game/soccer/UnlockCondition.h"

#include <string>

namespace tumble {

/// Unlocked once a rewarded video was watched for the item: the settings store holds `LinkedID` +
/// "AdWatched" (the item's id in decimal, written by the selection view's reward).
class UnlockConditionWatchAd : public UnlockCondition {
public:
  std::string LinkedID;

  bool IsConditionMet() const override { return GetProgress() >= 1.0f; }
  float GetProgress() const override;
  std::string GetDescription() const override { return {}; }
};

}  // namespace tumble
