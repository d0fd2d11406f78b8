#pragma once

#include <string_view>

namespace tumble {

class Engine;

/// The scene the game starts in.
inline constexpr std::string_view kFirstScene = "GamePlayScene";

/// Registers every scene and template of the game with `engine`.
void RegisterContent(Engine& engine);

}  // namespace tumble
