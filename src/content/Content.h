#pragma once

#include <array>
#include <string_view>

namespace tumble {

class Engine;

/// The scene the game starts in: the intro, which goes on to the tutorial or the soccer match.
inline constexpr std::string_view kFirstScene = "IntroSceneSoccerMode";

/// Every scene RegisterContent registers, for the command line's help.
inline constexpr std::array<std::string_view, 5> kSceneNames{"IntroSceneSoccerMode", "TutorialSceneSoccerMode",
                                                             "GameplaySceneSoccerMode", "GamePlayScene",
                                                             "MoversPlayground"};

/// Registers every scene and template of the game with `engine`.
void RegisterContent(Engine& engine);

}  // namespace tumble
