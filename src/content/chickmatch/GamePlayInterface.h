#pragma once

#include <string_view>

namespace tumble {

class Button;
class LevelManager;
class POITracker;
class Resources;
class Scene;
class SceneObject;
class VirtualJoystickController;

/// A character's name tag and edge icon, which follows it on the screen.
inline constexpr std::string_view kNameTagTemplatePath = "ChickMatch/UI/NameTag";
/// The pop-up when the human player's bull eats someone.
inline constexpr std::string_view kBullHitPlayerTemplatePath = "ChickMatch/UI/BullHitPlayer";
/// The pop-up when the human player is eaten.
inline constexpr std::string_view kPlayerHitByBullTemplatePath = "ChickMatch/UI/PlayerHitByBull";

/// Registers the interface's templates (name tag and pop-ups) under their paths.
void RegisterGamePlayInterfaceTemplates(Resources& resources);

/// The parts of the interface that the scene's other components refer to.
struct GamePlayInterfaceParts {
  SceneObject& startPage;
  Button& playAgain;  ///< the result page's restart
  POITracker& tags;   ///< the name tags, whose edge icons keep out of the areas it lists
};

/// The chick match's interface on one canvas: the start page, the heads-up views (countdown, clock,
/// leaderboard, chick gauge, name tags, bull pop-ups, joystick picture), the result page, and the interface
/// manager that switches them with the match.
GamePlayInterfaceParts BuildGamePlayInterface(Scene& scene, LevelManager& manager, VirtualJoystickController& joystick);

}  // namespace tumble
