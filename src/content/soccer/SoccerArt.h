#pragma once

#include <string>
#include <string_view>

namespace tumble {

class RenderSystem;

/// The render system's texture name of the thumbnail of the soccer character called `name` (a bust in its
/// colours wearing its accessory), and of the ball called `name` (the ball with its pattern). Both 128².
std::string SoccerCharacterArtName(std::string_view name);
std::string SoccerBallArtName(std::string_view name);

/// Draws the thumbnail of every soccer character and ball (SoccerCharacterDesigns, SoccerBallDesigns) and
/// adds it to `render`; a name already there is left as it is, so a second call adds nothing.
void RegisterSoccerArt(RenderSystem& render);

}  // namespace tumble
