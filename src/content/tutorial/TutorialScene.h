#pragma once

#include <string_view>

namespace tumble {

class Engine;

/// The first-run tutorial's scene name.
inline constexpr std::string_view kTutorialSceneName = "TutorialSceneSoccerMode";

/// Registers the tutorial "TutorialSceneSoccerMode": the soccer pitch, the player's chosen catalogue
/// character (the first one when none is chosen) on a joystick with action, a ball in front of it, the camera
/// rig following it, the save data, and the interface: the guide line at the top, the joystick area with
/// the finger hint at the bottom, and the OKAY button that goes on to the soccer match. The soccer templates
/// (RegisterSoccerTemplates) must come first.
void RegisterTutorialScene(Engine& engine);

}  // namespace tumble
