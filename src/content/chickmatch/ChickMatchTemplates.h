#pragma once

#include "engine/Template.h"

#include <string_view>

namespace tumble {

class Resources;

/// The roster character of the chick match, in the resource store.
inline constexpr std::string_view kPlayerTemplatePath = "ChickMatch/Player";
/// The bull of the chick match.
inline constexpr std::string_view kBullTemplatePath = "ChickMatch/Bull";
/// The chick of the chick match.
inline constexpr std::string_view kMatchChickTemplatePath = "ChickMatch/Chick";

/// A humanoid (MakeHumanoidTemplate) that eats chicks and can be eaten: its "Character" object is tagged
/// "Player" (the bull's and the chicks' target) and carries EatChicks, an EatableOnUnpin that stays in the
/// scene when eaten, and a DispatchLostBalanceEvent bound to its puppet's falls. The eater's reach is a
/// disabled CapsuleCollider on the "EatZone" child (only its radius is used), wider than the body's capsule,
/// which pushes chicks away before they touch its feet.
Template MakePlayerTemplate();

/// A large dark-red humanoid tagged "Bull" whose EatPlayers eats the "Player" characters within a box
/// around its feet. The box is a disabled BoxCollider on its "EatZone" child: only its size is used.
Template MakeBullTemplate();

/// The chick (MakeChickTemplate) with an Eatable on its "Character" object: eaten, the whole chick goes.
Template MakeMatchChickTemplate();

/// Registers the three templates under their paths.
void RegisterChickMatchTemplates(Resources& resources);

}  // namespace tumble
