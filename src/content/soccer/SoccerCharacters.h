#pragma once

#include "content/characters/HumanoidLook.h"

#include "engine/Template.h"

#include <span>
#include <string>
#include <string_view>

namespace tumble {

class Resources;

/// A character of the soccer catalogue as the designer drew it: its name (the last part of its template's
/// path) and its look.
struct SoccerCharacterDesign {
  std::string_view name;
  HumanoidLook look;
};

/// Where the soccer characters' templates live in the resource store: this, then the name.
inline constexpr std::string_view kSoccerCharacterPathRoot = "Soccer/Characters/";

/// The soccer characters, in catalogue order; each differs from the others in colour, build and accessory.
std::span<const SoccerCharacterDesign> SoccerCharacterDesigns();

/// kSoccerCharacterPathRoot + `name`.
std::string SoccerCharacterPath(std::string_view name);

/// A full puppet character (MakeHumanoidTemplate, the rig's layout) for soccer: its capsule and muscles
/// tagged "Player" for the ball's memory of who touched it, a dash strong enough to shoot the ball, and
/// stars over its head while it is knocked over.
Template MakeSoccerCharacterTemplate(const SoccerCharacterDesign& design);

/// Registers every design's template under its path.
void RegisterSoccerCharacterTemplates(Resources& resources);

}  // namespace tumble
