/*
 * Wires the chick's clips into a state machine of two grounded blends and one airborne state,
 * switched by the bool parameters. The shared controller is made from the shared clips, so asking
 * for it first builds both.
 */
#include "content/chicks/ChickController.h"

#include "game/characters/CharacterAnimationThirdPerson.h"

#include "animation/AnimationClip.h"
#include "animation/AnimatorController.h"
#include "animation/BlendTree1D.h"

namespace tumble {

namespace {

// Cross-fades, seconds: a quick one between the grounded blends, a quicker one into and out of the air.
constexpr float kGroundFade = 0.2f;
constexpr float kAirFade = 0.1f;

// Each call makes a separate tree over the same clips. A "Forward" of 0.5 weighs Idle and Hop
// equally, so the chick moves at half of kChickHopSpeed, 1.1 m/s.
BlendTree1D GroundTree(const ChickClips& clips) {
  BlendTree1D tree("Forward");
  tree.Add(0.0f, clips.Find("Idle")).Add(1.0f, clips.Find("Hop"));
  return tree;
}

}  // namespace

std::shared_ptr<AnimatorController> BuildChickController(const ChickClips& clips) {
  auto controller = std::make_shared<AnimatorController>("Chick");
  AnimatorController& c = *controller;
  AddCharacterAnimationParameters(c);

  c.AddState("Grounded Directional", GroundTree(clips));
  c.AddState("Grounded Strafe", GroundTree(clips));
  c.AddState("Airborne", clips.Find("Fall"));
  c.SetDefaultState("Grounded Directional");

  c.AddTransition("Grounded Directional", "Grounded Strafe", kGroundFade).IsTrue("IsStrafing");
  c.AddTransition("Grounded Strafe", "Grounded Directional", kGroundFade).IsFalse("IsStrafing");
  for (const char* grounded : {"Grounded Directional", "Grounded Strafe"}) {
    c.AddTransition(grounded, "Airborne", kAirFade).IsFalse("OnGround");
  }
  // A chick that lands while "IsStrafing" is set still enters the directional state first; the
  // transition above then takes it on to the strafe state.
  c.AddTransition("Airborne", "Grounded Directional", kAirFade).IsTrue("OnGround");
  return controller;
}

const ChickClips& SharedChickClips() {
  static const ChickClips clips = BuildChickClips(ChickProportions{});
  return clips;
}

const std::shared_ptr<const AnimatorController>& SharedChickController() {
  static const std::shared_ptr<const AnimatorController> controller = BuildChickController(SharedChickClips());
  return controller;
}

}  // namespace tumble
