#pragma once

#include <string_view>

namespace tumble {

class Engine;

/// The first scene of the game: it shows the title for its one frame and sends the player to the tutorial
/// on the first run, to the soccer match on every later one (SoccerIntro).
inline constexpr std::string_view kSoccerIntroSceneName = "IntroSceneSoccerMode";

void RegisterSoccerIntroScene(Engine& engine);

}  // namespace tumble
