#pragma once

#include "widgets/Image.h"

#include <array>
#include <string_view>

namespace tumble {

class RenderSystem;

/// The interface's pictures, drawn in code at start-up; names are texture names in the render system.
/// Tintable shapes are white (the widget colour multiplies them); icons are full colour with a dark outline.
inline constexpr std::string_view kArtCircle = "ui/circle";              ///< 128², filled disc
inline constexpr std::string_view kArtRing = "ui/ring";                  ///< 128², ring 10 texels wide
inline constexpr std::string_view kArtRounded = "ui/rounded";            ///< 64², corner radius 20, nine-slice 24
inline constexpr std::string_view kArtPill = "ui/pill";                  ///< 128×64 capsule, nine-slice 32 left/right
inline constexpr std::string_view kArtSoft = "ui/soft";                  ///< 128², radial falloff: glows, shadows
inline constexpr std::string_view kArtChick = "ui/chick";                ///< 128², the chick from the side
inline constexpr std::string_view kArtBull = "ui/bull";                  ///< 128², the bull's head from the front
inline constexpr std::string_view kArtPlayer = "ui/player";              ///< 128², a white head-and-shoulders bust
inline constexpr std::string_view kArtFinger = "ui/finger";              ///< 128², pointing hand, tip at top centre
inline constexpr std::string_view kArtTouch = "ui/touch";                ///< 128², white ring, half-clear centre
inline constexpr std::string_view kArtCrown = "ui/crown";                ///< 128², gold crown
inline constexpr std::string_view kArtChickOutline = "ui/chickoutline";  ///< 128², white, the chick's footprint
inline constexpr std::string_view kArtKeysLeft = "ui/keysleft";          ///< 128², four keycaps over a space bar
inline constexpr std::string_view kArtKeysRight = "ui/keysright";        ///< 128², the four arrow keys
inline constexpr std::string_view kArtPad = "ui/pad";                    ///< 128², a game pad from above
inline constexpr std::string_view kArtPadSony = "ui/padsony";            ///< 128², a pad with its sticks side by side
inline constexpr std::string_view kArtCheck = "ui/check";                ///< 128², a white tick on a green disc
inline constexpr std::string_view kArtLock = "ui/lock";                  ///< 128², a closed padlock
inline constexpr std::string_view kArtBall = "ui/ball";                  ///< 128², a football: white, dark patches
/// 128², a white arrowhead pointing right at the picture's right edge, the middle clear: turned about
/// its centre, it points out from whatever sits in the middle.
inline constexpr std::string_view kArtArrow = "ui/arrow";

/// Every picture RegisterUiArt makes.
inline constexpr std::array<std::string_view, 20> kUiArtNames{
    kArtCircle, kArtRing,  kArtRounded, kArtPill,   kArtSoft,     kArtChick,    kArtBull, kArtPlayer,
    kArtFinger, kArtTouch, kArtCrown,   kArtChickOutline, kArtKeysLeft, kArtKeysRight, kArtPad, kArtPadSony,
    kArtCheck,  kArtLock,  kArtBall,    kArtArrow,
};

/// Draws every picture of kUiArtNames and adds it to `render` as an RGBA texture; a name already there
/// is left as it is and not drawn again, so a second call adds nothing.
void RegisterUiArt(RenderSystem& render);

/// The whole picture `name` of `render`, with its nine-slice border for the stretchable shapes. An empty
/// sprite, with one warning per name for the process's life, when `render` is null or has no such
/// texture. Allocates nothing once a name has been warned about.
Sprite UiSprite(RenderSystem* render, std::string_view name);

/// UiSprite of a copy of `name` with every texel multiplied by `colour` (RGBA 0..1), made once per colour
/// and kept in `render`: for widgets whose own colour is set by the code (a fade from white) and that
/// must still show a colour. Empty as UiSprite is.
Sprite UiTintedSprite(RenderSystem* render, std::string_view name, const glm::vec4& colour);

}  // namespace tumble
