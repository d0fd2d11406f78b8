#pragma once

#include <array>
#include <string_view>

namespace tumble {

class Engine;

/// The scene the game starts in.
inline constexpr std::string_view kFirstScene = "GamePlayScene";

/// Every scene RegisterContent registers, for the command line's help.
inline constexpr std::array<std::string_view, 4> kSceneNames{"GamePlayScene", "GameplaySceneSoccerMode",
                                                             "MoversPlayground", "TutorialSceneSoccerMode"};

/// Registers every scene and template of the game with `engine`.
void RegisterContent(Engine& engine);

}  // namespace tumble
