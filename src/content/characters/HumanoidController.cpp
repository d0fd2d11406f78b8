/*
 * Wires the humanoid's clips into a state machine driven by named parameters. Two blend trees
 * cover ground motion, and one-clip states cover jumping, falling, landing, the action and the
 * poses the game starts by name. Parameters and states are added before the transitions that name
 * them. The shared accessors build one set of clips and one controller over it on first use.
 */
#include "content/characters/HumanoidController.h"

#include "game/characters/CharacterAnimationThirdPerson.h"

#include "animation/AnimationClip.h"
#include "animation/AnimatorController.h"
#include "animation/BlendTree2D.h"

namespace tumble {

namespace {

// Cross-fades, seconds: quick between ground motions, quicker into the air and out of a landing.
constexpr float kGroundFade = 0.2f;
constexpr float kAirFade = 0.1f;
// Also the fade into the double jump, from Airborne and from Fall.
constexpr float kActionFade = 0.08f;

// Places five clips on a plane, sideways by Forward, with Idle at the centre. Forward 0.75 with no
// sideways input lies midway between Walk at 0.5 and Run at 1.
BlendTree2D GroundTree(const HumanoidClips& clips, const char* sideways, const char* left, const char* right) {
  BlendTree2D tree(sideways, "Forward");
  tree.Add({0.0f, 0.0f}, clips.Find("Idle"))
      .Add({0.0f, 0.5f}, clips.Find("Walk"))
      .Add({0.0f, 1.0f}, clips.Find("Run"))
      .Add({-1.0f, 0.0f}, clips.Find(left))
      .Add({1.0f, 0.0f}, clips.Find(right));
  return tree;
}

}  // namespace

std::shared_ptr<AnimatorController> BuildHumanoidController(const HumanoidClips& clips) {
  auto controller = std::make_shared<AnimatorController>("Humanoid");
  AnimatorController& c = *controller;
  AddCharacterAnimationParameters(c);

  c.AddState("Grounded Directional", GroundTree(clips, "Turn", "TurnLeft", "TurnRight"));
  c.AddState("Grounded Strafe", GroundTree(clips, "Right", "StrafeLeft", "StrafeRight"));
  c.AddState("Airborne", clips.Find("Jump"));
  // Same clip as Airborne, but a state of its own, so an air jump can start the jump motion again
  // while the first is still playing or has given way to Fall.
  c.AddState("DoubleJump", clips.Find("Jump"));
  c.AddState("Fall", clips.Find("Fall"));
  c.AddState("Land", clips.Find("Land"));
  c.AddState("Action", clips.Find("Esc_Slide_All"));
  c.AddState("Victory", clips.Find("Victory"));
  c.AddState("Defeat", clips.Find("Defeat"));
  c.AddState("CustomAction", clips.Find("CustomAction"));
  c.AddState("GetUpFront", clips.Find("GetUpFront"));
  c.AddState("GetUpBack", clips.Find("GetUpBack"));
  c.SetDefaultState("Grounded Directional");

  c.AddTransition("Grounded Directional", "Grounded Strafe", kGroundFade).IsTrue("IsStrafing");
  c.AddTransition("Grounded Strafe", "Grounded Directional", kGroundFade).IsFalse("IsStrafing");
  // The action comes before leaving the ground so a slide started on the last frame of ground plays.
  for (const char* grounded : {"Grounded Directional", "Grounded Strafe"}) {
    c.AddTransition(grounded, "Action", kActionFade).Trigger("Action");
    c.AddTransition(grounded, "Airborne", kAirFade).IsFalse("OnGround");
  }
  c.AddTransition("Action", "Airborne", kAirFade).IsFalse("OnGround");
  // Exit times are fractions of the clip: 0.9 of the 0.6 s slide is 0.54 s. A strafing character
  // also comes back through this state, and IsStrafing then moves it on to Grounded Strafe.
  c.AddTransition("Action", "Grounded Directional", kGroundFade).ExitTime(0.9f);

  c.AddTransition("Airborne", "DoubleJump", kActionFade).IsTrue("DoubleJump");
  c.AddTransition("Fall", "DoubleJump", kActionFade).IsTrue("DoubleJump");
  for (const char* air : {"Airborne", "DoubleJump", "Fall"}) {
    c.AddTransition(air, "Land", kAirFade).IsTrue("OnGround");
  }
  c.AddTransition("Airborne", "Fall", kGroundFade).ExitTime(1.0f);
  c.AddTransition("DoubleJump", "Fall", kGroundFade).ExitTime(1.0f);
  // Covers losing the ground again during the landing squash, before the exit at 0.8 of its clip.
  c.AddTransition("Land", "Airborne", kAirFade).IsFalse("OnGround");
  c.AddTransition("Land", "Grounded Directional", kGroundFade).ExitTime(0.8f);

  // Nothing leads into these states by transition. Victory and Defeat get no way out here, so they
  // hold until the game starts another state.
  for (const char* once : {"CustomAction", "GetUpFront", "GetUpBack"}) {
    c.AddTransition(once, "Grounded Directional", kGroundFade).ExitTime(1.0f);
  }
  return controller;
}

const HumanoidClips& SharedHumanoidClips() {
  static const HumanoidClips clips = BuildHumanoidClips(HumanoidProportions{});
  return clips;
}

// The initializer calls SharedHumanoidClips, so the clips are always built before the controller
// over them.
const std::shared_ptr<const AnimatorController>& SharedHumanoidController() {
  static const std::shared_ptr<const AnimatorController> controller = BuildHumanoidController(SharedHumanoidClips());
  return controller;
}

}  // namespace tumble
