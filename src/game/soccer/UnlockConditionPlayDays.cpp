#include "game/soccer/UnlockConditionPlayDays.h"

#include "game/soccer/SoccerModeSaveData.h"

#include <fmt/format.h>

#include <chrono>

namespace tumble {

float UnlockConditionPlayDays::GetProgress() const {
  const SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  if (save == nullptr) return 0.0f;
  const double hours = std::chrono::duration<double, std::ratio<3600>>(save->GetTimeSpanSinceLastClaimed()).count();
  const float denominator = static_cast<float>(days) * 24.0f;
  const auto q = static_cast<float>(hours / static_cast<double>(denominator));
  // The clamp keeps 1 when the comparison fails, so 0 days (an infinite or NaN quotient) is met at once.
  return q < 1.0f ? q : 1.0f;
}

std::string UnlockConditionPlayDays::GetDescription() const { return fmt::format("PLAY DAYS: {}", days); }

}  // namespace tumble
