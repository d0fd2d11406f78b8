#pragma once

#include <string>

namespace tumble {

class UnlockCondition;

/// What a selection page's status line says of a highlighted item whose condition is not met: the
/// condition's description, and with `withProgress` and some progress made, a second line with the
/// progress in whole percent ("46% Done"). Empty for a condition without description (a video unlocks
/// it).
std::string LockedStatusText(const UnlockCondition& condition, bool withProgress);

}  // namespace tumble
