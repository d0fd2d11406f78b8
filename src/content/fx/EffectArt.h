#pragma once

#include <array>
#include <string_view>

namespace tumble {

class RenderSystem;
class Texture;

/// The effects' pictures, drawn in code at start-up; names are texture names in the render system.
/// Tintable shapes are white (a sprite's or particle's colour multiplies them); faces and stars are full
/// colour with a dark outline, so they read on the pale floor and on dark walls alike.
inline constexpr std::string_view kFxStar = "fx/star";            ///< 128², gold five-pointed star
inline constexpr std::string_view kFxEmojiHappy = "fx/happy";     ///< 128², laughing yellow face
inline constexpr std::string_view kFxEmojiAngry = "fx/angry";     ///< 128², red face, brows down, steam
inline constexpr std::string_view kFxBurst = "fx/burst";          ///< 128², white eight-rayed flash
inline constexpr std::string_view kFxRing = "fx/ring";            ///< 128², white soft-edged ring
inline constexpr std::string_view kFxPaper = "fx/paper";          ///< 32×20, white rounded strip: confetti
inline constexpr std::string_view kFxPuff = "fx/puff";            ///< 64², white soft cloud: dust
inline constexpr std::string_view kFxSpark = "fx/spark";          ///< 32², white dot, firm core, soft rim

inline constexpr std::array<std::string_view, 8> kFxArtNames{kFxStar,  kFxEmojiHappy, kFxEmojiAngry, kFxBurst,
                                                              kFxRing,  kFxPaper,      kFxPuff,       kFxSpark};

/// Draws every picture of kFxArtNames and adds it to `render`; a name already there is left as it is and
/// not drawn again.
void RegisterEffectArt(RenderSystem& render);

/// The picture `name` of `render`, or nullptr (a particle or sprite then draws the soft dot) when `render`
/// is null or has not got it.
const Texture* EffectPicture(RenderSystem* render, std::string_view name);

}  // namespace tumble
