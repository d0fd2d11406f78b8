#pragma once

#include <string_view>

namespace tumble {

class Resources;

/// Stars circling over a dazed character's head: the effects manager's stun effect.
inline constexpr std::string_view kStunStarsTemplatePath = "Effects/StunStars";
/// Paper strips in five colours shot up and fluttering down.
inline constexpr std::string_view kConfettiTemplatePath = "Effects/Confetti";
/// The two parts of a fireworks burst: a flash with a ball of gold sparks, then a ring of coloured glitter
/// a moment later.
inline constexpr std::string_view kFireworksBurstTemplatePath = "Effects/FireworksBurst";
inline constexpr std::string_view kFireworksGlitterTemplatePath = "Effects/FireworksGlitter";
/// A face over a character that pops up: laughing, or red with anger.
inline constexpr std::string_view kEmojiHappyTemplatePath = "Effects/EmojiHappy";
inline constexpr std::string_view kEmojiAngryTemplatePath = "Effects/EmojiAngry";
/// A white flash that pops and spreads in a ring (WallRefectionEffect); gone after 0.3 s.
inline constexpr std::string_view kWallFlashTemplatePath = "Effects/WallFlash";
/// A small cloud of dust with a few yellow feathers: something small gone in one bite.
inline constexpr std::string_view kDustPuffTemplatePath = "Effects/DustPuff";
/// Confetti and fireworks over the interface (ScreenParticleEffect); a scene instantiates them switched
/// off and the effects manager switches them on.
inline constexpr std::string_view kUiConfettiTemplatePath = "Effects/UiConfetti";
inline constexpr std::string_view kUiFireworksTemplatePath = "Effects/UiFireworks";

/// Registers the effect templates the effects managers of the scenes use.
void RegisterEffectTemplates(Resources& resources);

}  // namespace tumble
