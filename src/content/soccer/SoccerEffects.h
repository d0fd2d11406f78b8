#pragma once

#include "engine/Template.h"

#include <string_view>

namespace tumble {

class Resources;

/// The dust ring and sparkles at the ball's spot at each kick-off: the match manager's spawn effect.
inline constexpr std::string_view kKickOffEffectPath = "Soccer/Effects/KickOff";

/// A ring of dust puffs that pops open and turns, with sparkles rising inside it, gone after about a second
/// (its SelfDestroyAfterNSecs; the manager lengthens the countdown's to the countdown).
Template MakeKickOffEffectTemplate();

/// Registers the soccer effects under their paths.
void RegisterSoccerEffectTemplates(Resources& resources);

}  // namespace tumble
