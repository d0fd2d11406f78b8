#pragma once

#include <string_view>

namespace tumble {

class Resources;

/// Stars circling over a dazed character's head: the effects manager's stun effect.
inline constexpr std::string_view kStunStarsTemplatePath = "Effects/StunStars";

/// Registers the effect templates the effects managers of the scenes use.
void RegisterEffectTemplates(Resources& resources);

}  // namespace tumble
