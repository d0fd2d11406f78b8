/*
 * Builds the status text of a locked item from its unlock condition, ending early when there is no
 * description.
 */
#include "game/soccer/SelectionStatus.h"

#include "game/soccer/UnlockCondition.h"

#include "engine/Math.h"

#include <fmt/format.h>

namespace tumble {

std::string LockedStatusText(const UnlockCondition& condition, bool withProgress) {
  std::string text = condition.GetDescription();
  if (text.empty() || !withProgress) return text;
  const float progress = condition.GetProgress();
  // A progress of 0.456 adds "46% Done".
  if (progress > 0.0f) fmt::format_to(std::back_inserter(text), "\n{}% Done", RoundToInt(progress * 100.0f));
  return text;
}

}  // namespace tumble
