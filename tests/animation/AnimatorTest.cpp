/*
 * Drives animators through controllers built in code and checks their state names, times,
 * parameter values, bone rotations and root motion. A test builds a controller, hangs an animator
 * on a Puppet rig, sets parameters or plays a state, and then advances time. Time advances in two
 * ways: a direct Update with a chosen step moves that one animator, while Step runs whole engine
 * frames through the animation system and is used where root motion is applied. Most pose checks
 * read the yaw of Hips, because the clips hold it at different angles and the angle tells which
 * clip, or which blend, was posed. A parameter has to be set before the update that should react
 * to it, since conditions are evaluated inside the update.
 */
#include "AnimationFixture.h"

#include "animation/RootMotionReceiver.h"

#include "engine/Log.h"

#include <functional>

namespace tumble::test {
namespace {

/// Idle and Run on Forward; Air from either when OnGround clears; Flip from Air on DoubleJump, back to Air
/// at its end; CustomAction from any state on Action, back to Idle at its end. Every switch is instant.
std::shared_ptr<AnimatorController> MakeLocomotion() {
  auto controller = std::make_shared<AnimatorController>("Locomotion");
  // The handle test depends on this list: "Forward" has to be first here and elsewhere in its
  // other controller, and with four parameters one added to a copy comes fifth.
  controller->AddFloat("Forward");
  controller->AddBool("OnGround", true);
  controller->AddTrigger("DoubleJump");
  controller->AddTrigger("Action");
  controller->AddState("Idle", HoldClip("Idle", 0.0f));
  controller->AddState("Run", HoldClip("Run", 10.0f));
  controller->AddState("Air", HoldClip("Air", 20.0f));
  // Not looping and 1 s long, so normalised time equals seconds and stops at the end:
  // quarter-second updates reach the exit time on the fourth.
  controller->AddState("Flip", HoldClip("Flip", 30.0f, 1.0f, false));
  controller->AddState("CustomAction", HoldClip("Wave", 40.0f, 1.0f, false));
  // Both comparisons with 0.1 are strict, so at exactly 0.1 neither this transition nor its return
  // fires and the current state is kept.
  controller->AddTransition("Idle", "Run", 0.0f).Greater("Forward", 0.1f);
  controller->AddTransition("Run", "Idle", 0.0f).Less("Forward", 0.1f);
  controller->AddTransition("Idle", "Air", 0.0f).IsFalse("OnGround");
  controller->AddTransition("Run", "Air", 0.0f).IsFalse("OnGround");
  controller->AddTransition("Air", "Idle", 0.0f).IsTrue("OnGround");
  controller->AddTransition("Air", "Flip", 0.0f).Trigger("DoubleJump");
  controller->AddTransition("Flip", "Air", 0.0f).ExitTime(1.0f);
  // Added after the transitions out of Idle and Run, yet it is tried before them; the table has a
  // case for this.
  controller->AddAnyStateTransition("CustomAction", 0.0f).Trigger("Action");
  controller->AddTransition("CustomAction", "Idle", 0.0f).ExitTime(1.0f);
  return controller;
}

class AnimatorTest : public AnimationFixture {
protected:
  // Makes a new rig on each call. The scene owns it, so the returned reference stays good while
  // later calls add more rigs beside it.
  Animator& MakeAnimator(std::shared_ptr<const AnimatorController> controller) {
    return MakeRig().AddComponent<Animator>(std::move(controller));
  }
};

struct TransitionCase {
  const char* name;
  std::function<void(Animator&)> setup;
  // Number of 0.25 s updates to run after the setup; a chain of two switches needs at least two.
  int updates;
  const char* expectedState;
};

TEST_F(AnimatorTest, TransitionsAsATable) {
  const auto controller = MakeLocomotion();
  const TransitionCase cases[] = {
      {"defaults stay idle", [](Animator&) {}, 3, "Idle"},
      {"forward above the threshold runs", [](Animator& a) { a.SetFloat("Forward", 0.5f); }, 1, "Run"},
      {"forward at the threshold stays", [](Animator& a) { a.SetFloat("Forward", 0.1f); }, 3, "Idle"},
      {"leaving the ground", [](Animator& a) { a.SetBool("OnGround", false); }, 1, "Air"},
      {"double jump flips once airborne",
       [](Animator& a) {
         // The first update takes Idle to Air and the second takes Air to Flip. One update makes
         // one switch, and the trigger has to survive the first.
         a.SetBool("OnGround", false);
         a.SetTrigger("DoubleJump");
       },
       2, "Flip"},
      {"flip holds until its exit time",
       [](Animator& a) {
         // Off the ground, so that Air is where the animator rests once the flip has ended.
         a.SetBool("OnGround", false);
         a.Play("Flip");
       },
       3, "Flip"},
      {"flip ends at its exit time",
       [](Animator& a) {
         a.SetBool("OnGround", false);
         a.Play("Flip");
       },
       4, "Air"},
      {"any state wins over the state's own", [](Animator& a) {
         // Idle could go to Run and to CustomAction in the same update; the any-state transition
         // has to win.
         a.SetFloat("Forward", 0.5f);
         a.SetTrigger("Action");
       },
       1, "CustomAction"},
      {"action holds until its exit time", [](Animator& a) { a.SetTrigger("Action"); }, 4, "CustomAction"},
      {"action ends, its trigger spent", [](Animator& a) { a.SetTrigger("Action"); }, 6, "Idle"},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Animator& animator = MakeAnimator(controller);
    c.setup(animator);
    // For the action, update 1 enters the state at time 0, updates 2 to 4 bring it to 0.75, and
    // update 5 reaches 1.0 and returns to Idle. Update 6 would enter it again if the trigger were
    // still set, which is why that case runs six.
    for (int i = 0; i < c.updates; ++i) animator.Update(0.25f);
    EXPECT_EQ(animator.CurrentStateName(), c.expectedState);
    EXPECT_FALSE(animator.IsInTransition());
  }
}

TEST_F(AnimatorTest, OnlyTheTransitionThatFiresConsumesItsTrigger) {
  Animator& animator = MakeAnimator(MakeLocomotion());
  animator.SetTrigger("DoubleJump");  // on the ground nothing uses it: it waits
  animator.Update(0.25f);
  EXPECT_TRUE(animator.GetTrigger("DoubleJump"));
  animator.SetBool("OnGround", false);
  // Only the switch to Air happens here. Its condition is OnGround, so the waiting trigger is left
  // for the next update.
  animator.Update(0.25f);
  EXPECT_EQ(animator.CurrentStateName(), "Air");
  animator.Update(0.25f);
  EXPECT_EQ(animator.CurrentStateName(), "Flip");
  EXPECT_FALSE(animator.GetTrigger("DoubleJump"));

  // Flip stands at the start of its clip, far from its exit time, so a trigger that survived the
  // reset would be the one thing able to move it, through the any-state transition.
  animator.SetTrigger("Action");
  animator.ResetTrigger("Action");
  animator.Update(0.25f);
  EXPECT_EQ(animator.CurrentStateName(), "Flip");
}

TEST_F(AnimatorTest, CrossFadeWeighsBothStatesOverItsDuration) {
  auto controller = std::make_shared<AnimatorController>("Fade");
  controller->AddTrigger("Go");
  controller->AddState("A", HoldClip("A", 0.0f));
  controller->AddState("B", HoldClip("B", 90.0f));
  controller->AddTransition("A", "B", 0.5f).Trigger("Go");
  SceneObject& rig = MakeRig();
  Animator& animator = rig.AddComponent<Animator>(controller);
  const SceneObject& hips = *rig.FindChild("Hips");

  animator.SetTrigger("Go");
  // The update that starts a fade gives it no time of its own: the weight is still 0 and the pose
  // is all A, however long the step was.
  animator.Update(0.1f);
  ASSERT_TRUE(animator.IsInTransition());
  EXPECT_EQ(animator.CurrentStateName(), "A");
  EXPECT_EQ(animator.NextStateName(), "B");
  EXPECT_FLOAT_EQ(animator.TransitionWeight(), 0.0f);
  EXPECT_LT(YawError(hips.LocalRotation(), 0.0f), 1e-3f);

  struct FadeCase {
    float weight;
    float hipsYaw;  // a half-half blend of 0° and 90° is 45°; others are a normalised sum, not checked
  };
  // A negative yaw marks a weight whose angle is not compared.
  const FadeCase cases[] = {{0.25f, -1.0f}, {0.5f, 45.0f}, {0.75f, -1.0f}};
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.weight);
    // 0.125 s is a quarter of the 0.5 s fade and exact in binary, so the weights are 0.25, 0.5 and
    // 0.75 without rounding drift.
    animator.Update(0.125f);
    ASSERT_TRUE(animator.IsInTransition());
    EXPECT_NEAR(animator.TransitionWeight(), c.weight, 1e-6f);
    // B runs from the start of the fade at its own rate: at weight 0.25 of a 0.5 s fade, 0.125 s
    // of its 1 s clip has passed.
    EXPECT_NEAR(animator.NextNormalizedTime(), c.weight * 0.5f, 1e-6f);
    if (c.hipsYaw >= 0.0f) {
      EXPECT_LT(YawError(hips.LocalRotation(), c.hipsYaw), 1e-3f);
    }
  }
  // The fourth quarter completes the fade. B becomes the current state and keeps the 0.5 it has
  // already played instead of starting over.
  animator.Update(0.125f);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(animator.CurrentStateName(), "B");
  EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-6f);
  EXPECT_LT(YawError(hips.LocalRotation(), 90.0f), 1e-3f);

  // A fade asked for by call is under way before the update, so the whole 0.5 s counts and the
  // weight is 0.5 at once, unlike the first update of a fade started by a condition.
  animator.CrossFade("A", 1.0f);
  animator.Update(0.5f);
  EXPECT_EQ(animator.NextStateName(), "A");
  EXPECT_NEAR(animator.TransitionWeight(), 0.5f, 1e-6f);
  EXPECT_LT(YawError(hips.LocalRotation(), 45.0f), 1e-3f);
}

TEST_F(AnimatorTest, PlayByNameAndUnknownNamesWarnOnce) {
  Animator& animator = MakeAnimator(MakeLocomotion());
  // Keeps Run in place: with the default of 0, the transition to Idle would fire on the update
  // below.
  animator.SetFloat("Forward", 1.0f);
  animator.Play("Run", 0, 0.5f);
  EXPECT_EQ(animator.CurrentStateName(), "Run");
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.5f);
  animator.Update(0.25f);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.75f);

  LogCapture log;
  // Three rounds over three bad names give three warnings, not nine or more. Setting and getting
  // "Speed" share one.
  for (int i = 0; i < 3; ++i) {
    animator.Play("Sprint");
    animator.SetFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
    animator.SetFloat("OnGround", 0.0f);  // a bool, not a float
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprint"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Speed"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "OnGround"));
  EXPECT_TRUE(animator.GetBool("OnGround"));
  EXPECT_EQ(animator.CurrentStateName(), "Run");

  // Idle exists, so it is the second argument, 1 instead of the 0 used above, that is refused; the
  // state stays and one more warning is logged.
  animator.Play("Idle", 1);
  EXPECT_EQ(animator.CurrentStateName(), "Run");
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

// A handle keeps where it found its name per controller: one shared by animators of two controllers (the
// parameter at another place in each), kept across a change of controller and across a copy that grew a
// parameter, always writes the parameter of its name; asked for another type it is refused as by name.
TEST_F(AnimatorTest, AParameterHandleFollowsTheControllerItIsUsedWith) {
  auto locomotion = MakeLocomotion();  // "Forward" first
  auto other = std::make_shared<AnimatorController>("Other");
  other->AddBool("OnGround", true);
  other->AddFloat("Speed");
  other->AddFloat("Forward");  // third here
  other->AddState("Idle", HoldClip("Idle", 0.0f));
  Animator& first = MakeAnimator(locomotion);
  Animator& second = MakeAnimator(other);

  Animator::ParameterHandle forward{"Forward"};
  first.SetFloat(forward, 0.25f);
  second.SetFloat(forward, 0.75f);
  // Reads and writes through a handle last used with the other controller. A place remembered from
  // there would miss "Forward" here; found again, it gives 0.25 + 0.5 = 0.75.
  first.SetFloat(forward, first.GetFloat(forward) + 0.5f);
  EXPECT_FLOAT_EQ(first.GetFloat("Forward"), 0.75f);
  EXPECT_FLOAT_EQ(second.GetFloat("Forward"), 0.75f);
  // "Speed" stands just before "Forward" in this controller, so a write that landed one place off
  // would show here.
  EXPECT_FLOAT_EQ(second.GetFloat("Speed"), 0.0f);

  first.SetController(other);
  first.SetFloat(forward, 0.5f);
  EXPECT_FLOAT_EQ(first.GetFloat("Forward"), 0.5f);
  EXPECT_FLOAT_EQ(first.GetFloat("Speed"), 0.0f);

  // With nothing to replace, the override is a plain copy whose parameter list can grow without
  // touching the original.
  auto grown = locomotion->MakeOverride("Grown", {});
  grown->AddFloat("Speed");
  second.SetController(grown);
  Animator::ParameterHandle speed{"Speed"};
  first.SetFloat(speed, 3.0f);  // found in `other`, second place
  second.SetFloat(speed, 2.0f);  // fifth in the copy
  EXPECT_FLOAT_EQ(second.GetFloat("Speed"), 2.0f);
  // This animator held 0.75 under its former controller, so 0 shows both that the change went back
  // to the defaults and that the write to "Speed" did not land in the first place.
  EXPECT_FLOAT_EQ(second.GetFloat("Forward"), 0.0f);
  EXPECT_TRUE(second.GetBool("OnGround"));

  LogCapture log;
  Animator& original = MakeAnimator(locomotion);
  EXPECT_FLOAT_EQ(original.GetFloat(speed), 0.0f) << "the copy's own parameter is not the original's";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Speed"));
  Animator::ParameterHandle onGround{"OnGround"};
  second.SetFloat(onGround, 0.0f);  // a bool
  EXPECT_TRUE(second.GetBool("OnGround"));
  // The refused write as a float must not spoil the handle: the same one still works for the type
  // the parameter has, and adds no warning.
  second.SetBool(onGround, false);
  EXPECT_FALSE(second.GetBool("OnGround"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorTest, AFloatIsReadWhenABlendTreeOrATransitionNamesIt) {
  auto controller = std::make_shared<AnimatorController>("Reads");
  for (const char* name : {"X", "Y", "Forward", "Lean", "Unused"}) controller->AddFloat(name);
  controller->AddBool("Flag");
  BlendTree2D plane("X", "Y");
  plane.Add({0.0f, 0.0f}, HoldClip("Still", 0.0f));
  controller->AddState("Plane", plane);
  BlendTree1D line("Forward");
  line.Add(0.0f, HoldClip("Slow", 0.0f));
  controller->AddState("Line", line);
  BlendTree1D refused("Flag");  // a bool: the state is kept without a parameter
  refused.Add(0.0f, HoldClip("Odd", 0.0f));
  LogCapture log;
  controller->AddState("Odd", refused);
  controller->AddTransition("Plane", "Line", 0.0f).Greater("Lean", 0.5f);
  // Copied once the states and the transition are in, so the copy has to give the same answers as
  // the original. "Later" exists in the copy alone; asked of the original, it is an unknown name
  // and must also answer false.
  const auto copy = controller->MakeOverride("Copy", {});
  copy->AddFloat("Later");

  struct Case {
    const char* parameter;
    bool read;
  };
  // Each entry builds its own rig. Pointers are enough, as the scene keeps the animators alive
  // beyond this list.
  for (const auto& [animator, label] : {std::pair{&MakeAnimator(controller), "original"},
                                        std::pair{&MakeAnimator(copy), "override"}}) {
    for (const Case& c : {Case{"X", true}, Case{"Y", true}, Case{"Forward", true}, Case{"Lean", true},
                          Case{"Unused", false}, Case{"Flag", false}, Case{"Later", false}}) {
      SCOPED_TRACE(std::string(label) + " " + c.parameter);
      Animator::ParameterHandle handle{c.parameter};
      EXPECT_EQ(animator->ReadsFloat(handle), c.read);
    }
  }
}

TEST_F(AnimatorTest, SpeedScalesStateTimeAndBlendTreesSyncTheirClips) {
  auto controller = std::make_shared<AnimatorController>("Tree");
  controller->AddFloat("Forward");
  BlendTree1D tree("Forward");
  // The lengths differ on purpose. One second at net speed 1 is 0.5 of the blended 2 s, but would
  // be a whole Walk or a third of Run if one clip alone set the length.
  tree.Add(0.0f, HoldClip("Walk", 0.0f, 1.0f)).Add(1.0f, HoldClip("Run", 90.0f, 3.0f));
  controller->AddState("Grounded", tree, 2.0f);
  SceneObject& rig = MakeRig();
  Animator& animator = rig.AddComponent<Animator>(controller);
  animator.SetFloat("Forward", 0.5f);  // half-half: the state lasts 2 s, played at 2 × 0.5 speed
  animator.SetSpeed(0.5f);
  animator.Update(1.0f);
  EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-6f);
  EXPECT_LT(YawError(rig.FindChild("Hips")->LocalRotation(), 45.0f), 1e-3f);
}

TEST_F(AnimatorTest, ASwitchWithoutFadePosesTheNewStateWithItsOwnWeights) {
  auto controller = std::make_shared<AnimatorController>("Switch");
  controller->AddFloat("Lean");
  controller->AddTrigger("Go");
  controller->AddState("Stand", HoldClip("Stand", 0.0f));
  BlendTree1D tree("Lean");
  tree.Add(0.0f, HoldClip("Upright", 30.0f)).Add(1.0f, HoldClip("Leaning", 90.0f));
  controller->AddState("Lean", tree);
  controller->AddTransition("Stand", "Lean", 0.0f).Trigger("Go");
  SceneObject& rig = MakeRig();
  Animator& animator = rig.AddComponent<Animator>(controller);
  // Puts the full weight on the second clip of the tree. Upright would pose 30° and Stand 0°, so
  // weights left from the old state, or a pose one update late, cannot pass for 90°.
  animator.SetFloat("Lean", 1.0f);
  animator.Update(0.1f);
  EXPECT_LT(YawError(rig.FindChild("Hips")->LocalRotation(), 0.0f), 1e-3f);
  animator.SetTrigger("Go");
  animator.Update(0.1f);  // the switch, and the new state posed in the same update
  EXPECT_EQ(animator.CurrentStateName(), "Lean");
  EXPECT_LT(YawError(rig.FindChild("Hips")->LocalRotation(), 90.0f), 1e-3f);
}

TEST_F(AnimatorTest, OverrideReplacesAClipByNameInTheOverrideOnly) {
  auto base = std::make_shared<AnimatorController>("Puppet");
  base->AddFloat("Forward");
  const auto slide = HoldClip("Esc_Slide_All", 30.0f);
  base->AddState("Slide", slide);
  BlendTree1D tree("Forward");
  // The same clip serves a plain state and a tree, so the replacement has to reach both. "Forward"
  // stays at 0, which makes Grounded pose this clip alone.
  tree.Add(0.0f, slide).Add(1.0f, HoldClip("Run", 10.0f));
  base->AddState("Grounded", tree);

  LogCapture log;
  const auto replacement = HoldClip("Slide_Belly", 60.0f);
  const auto overridden = base->MakeOverride(
      "Puppet (belly)", {{"Esc_Slide_All", replacement}, {"No_Such_Clip", HoldClip("Other", 0.0f)}});
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No_Such_Clip"));
  // Two clips, though three places use one: a shared clip is listed once, in order of first use.
  ASSERT_EQ(base->Clips().size(), 2u);
  EXPECT_EQ(base->Clips()[0], slide);
  EXPECT_EQ(overridden->Clips()[0], replacement);
  // A clip that is not replaced is shared with the base, not copied.
  EXPECT_EQ(overridden->Clips()[1], base->Clips()[1]);

  struct Expect {
    const char* state;
    float baseYaw;
    float overrideYaw;
  };
  for (const Expect& e : {Expect{"Slide", 30.0f, 60.0f}, Expect{"Grounded", 30.0f, 60.0f}}) {
    SCOPED_TRACE(e.state);
    SceneObject& a = MakeRig("A");
    SceneObject& b = MakeRig("B");
    Animator& onBase = a.AddComponent<Animator>(base);
    Animator& onOverride = b.AddComponent<Animator>(base);
    onOverride.SetController(overridden);  // installed later, as content does
    onBase.Play(e.state);
    onOverride.Play(e.state);
    onBase.Update(0.1f);
    onOverride.Update(0.1f);
    EXPECT_LT(YawError(a.FindChild("Hips")->LocalRotation(), e.baseYaw), 1e-3f);
    EXPECT_LT(YawError(b.FindChild("Hips")->LocalRotation(), e.overrideYaw), 1e-3f);
  }
}

/// Keeps the root motion it receives.
class MotionSink : public Component, public RootMotionReceiver {
public:
  void OnAnimatorMove(const glm::vec3& deltaPosition, const glm::quat& deltaRotation) override {
    moved += deltaPosition;
    // The newer turn goes on the left, so the deltas compose in the order they arrive. They come
    // already turned to the object's facing, so positions can simply be summed.
    turned = deltaRotation * turned;
    ++calls;
  }
  glm::vec3 moved{0.0f};
  glm::quat turned{1.0f, 0.0f, 0.0f, 0.0f};
  int calls = 0;
};

std::shared_ptr<AnimatorController> MakeWalker() {
  auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
  // Uneven on purpose: 0.5 m in the first half second and 0.7 m in the second, so the speed tells
  // which half a frame fell in.
  walk->RootKey(0.0f, glm::vec3(0.0f)).RootKey(0.5f, {0.0f, 0.0f, 0.5f}).RootKey(1.0f, {0.0f, 0.0f, 1.2f});
  auto turn = std::make_shared<AnimationClip>("TurnOnSpot", 2.0f, true);
  turn->RootKey(0.0f, glm::vec3(0.0f), 0.0f).RootKey(2.0f, glm::vec3(0.0f), 180.0f);
  auto controller = std::make_shared<AnimatorController>("Walker");
  // Added first, so it is the state an animator starts in; tests that do not call Play rely on
  // this.
  controller->AddState("Walk", walk);
  controller->AddState("Turn", turn);
  return controller;
}

struct RootCase {
  const char* name;
  float yaw;
  float scale;
  const char* state;
  glm::vec3 expectedMove;  // after one second from (1, 0, 2)
  float expectedYaw;
};

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacing) {
  const auto controller = MakeWalker();
  const RootCase cases[] = {
      {"walking forward", 0.0f, 1.0f, "Walk", {0.0f, 0.0f, 1.2f}, 0.0f},
      {"walking facing right", 90.0f, 1.0f, "Walk", {1.2f, 0.0f, 0.0f}, 90.0f},
      {"a model at twice the size strides twice as far", -90.0f, 2.0f, "Walk", {-2.4f, 0.0f, 0.0f}, -90.0f},
      {"turning on the spot", 0.0f, 1.0f, "Turn", {0.0f, 0.0f, 0.0f}, 90.0f},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& rig = MakeRig();
    // Starts away from the origin and, in some cases, turned. A yaw of 90° takes the clip's +z to
    // +x; with scale 2 and -90° the 1.2 m become 2.4 m along -x.
    rig.SetLocalPose({1.0f, 0.0f, 2.0f}, Euler(0.0f, c.yaw, 0.0f));
    rig.SetLocalScale(glm::vec3(c.scale));
    Animator& animator = rig.AddComponent<Animator>(controller);
    animator.SetApplyRootMotion(true);
    animator.Play(c.state);
    Step(60);
    const glm::vec3 moved = rig.Position() - glm::vec3(1.0f, 0.0f, 2.0f);
    // One percent of the distance but at least 1 cm, so that turning on the spot, with an expected
    // move of zero, still has some room.
    const float tolerance = 0.01f * std::max(glm::length(c.expectedMove), 1.0f);
    EXPECT_NEAR(moved.x, c.expectedMove.x, tolerance);
    EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
    EXPECT_NEAR(moved.z, c.expectedMove.z, tolerance);
    EXPECT_LT(YawError(rig.Rotation(), c.expectedYaw), 0.5f);
    rig.Destroy();
    // Runs a frame after the destroy, before the next case makes its own rig.
    Step();
  }
}

TEST_F(AnimatorTest, AReceiverGetsTheRootMotionInstead) {
  SceneObject& rig = MakeRig();
  rig.SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));
  auto& sink = rig.AddComponent<MotionSink>();
  Animator& animator = rig.AddComponent<Animator>(MakeWalker());
  animator.SetApplyRootMotion(true);
  Step(60);
  // One call per frame, while the rig itself keeps its place and facing.
  EXPECT_EQ(sink.calls, 60);
  EXPECT_NEAR(sink.moved.x, 1.2f, 0.012f);
  EXPECT_NEAR(sink.moved.z, 0.0f, 1e-4f);
  EXPECT_EQ(rig.Position(), glm::vec3(0.0f));
  EXPECT_LT(YawError(rig.Rotation(), 90.0f), 1e-3f);

  animator.Play("Turn");
  // One second of a 180° turn over 2 s is 90°. The walk before it added no turn, so the sink's
  // total is the turn alone.
  Step(60);
  EXPECT_LT(YawError(sink.turned, 90.0f), 0.5f);
  EXPECT_LT(YawError(rig.Rotation(), 90.0f), 1e-3f);

  // Once the receiver goes, the animator moves its object itself; a new receiver takes over again.
  sink.Destroy();
  // The clip's second half turns the remaining 90°, now applied to the rig: from 90° to 180°.
  Step(60);
  EXPECT_LT(YawError(rig.Rotation(), 180.0f), 0.5f);
  auto& next = rig.AddComponent<MotionSink>();
  Step(60);
  EXPECT_EQ(next.calls, 60);
  EXPECT_LT(YawError(rig.Rotation(), 180.0f), 1e-3f);
}

TEST_F(AnimatorTest, WithoutApplyRootMotionTheObjectStays) {
  SceneObject& rig = MakeRig();
  Animator& animator = rig.AddComponent<Animator>(MakeWalker());
  // Half a second ends exactly where the walk changes pace; a frame later the step would be 1.4
  // m/s over 60 instead of 1/60 m.
  Step(30);
  EXPECT_EQ(rig.Position(), glm::vec3(0.0f));
  // Still reported: the last frame of the walk's first half, 1 m/s.
  EXPECT_NEAR(animator.DeltaPosition().z, 1.0f / 60.0f, 1e-5f);
}

TEST_F(AnimatorTest, UnseenPosesOfACullingAnimatorAreLeftAloneButItsTimeAndRootMotionGoOn) {
  auto clip = std::make_shared<AnimationClip>("WalkAndTurn", 1.0f, true);
  clip->RotationKey("Hips", 0.0f, 0.0f, 0.0f, 0.0f).RotationKey("Hips", 1.0f, 0.0f, 90.0f, 0.0f);
  clip->RootKey(0.0f, glm::vec3(0.0f)).RootKey(1.0f, {0.0f, 0.0f, 1.0f});
  auto controller = std::make_shared<AnimatorController>("Walker");
  controller->AddState("Walk", clip);

  bool seen = false;
  // Holds the flag by reference, so setting it later changes the answer without installing another
  // callback.
  animation.SetPosesSeen([&seen] { return seen; });
  struct Rig {
    SceneObject* hips;
    MotionSink* sink;
    Animator* animator;
  };
  const auto make = [&](const char* name, Animator::CullingMode mode) {
    SceneObject& rig = MakeRig(name);
    // Braces evaluate from left to right, so the sink is on the rig before the animator, as in the
    // receiver test.
    Rig made{rig.FindChild("Hips"), &rig.AddComponent<MotionSink>(), &rig.AddComponent<Animator>(controller)};
    made.animator->SetCullingMode(mode);
    return made;
  };
  const Rig culling = make("Culling", Animator::CullingMode::CullUpdateTransforms);
  const Rig always = make("Always", Animator::CullingMode::AlwaysAnimate);

  // Half of the 1 s clip: 45° at the hips and 0.5 m of root motion.
  Step(30);
  EXPECT_LT(YawError(culling.hips->LocalRotation(), 0.0f), 1e-3f);  // never posed while unseen
  EXPECT_LT(YawError(always.hips->LocalRotation(), 45.0f), 1.0f);   // read by something else: posed
  EXPECT_FLOAT_EQ(culling.animator->NormalizedTime(), always.animator->NormalizedTime());
  EXPECT_EQ(culling.sink->calls, 30);
  EXPECT_NEAR(culling.sink->moved.z, always.sink->moved.z, 1e-6f);
  EXPECT_NEAR(culling.sink->moved.z, 0.5f, 0.01f);

  seen = true;  // a renderer that draws: posed on the next update, where the clip stands by then
  Step();
  EXPECT_LT(DegreesBetween(culling.hips->LocalRotation(), always.hips->LocalRotation()), 1e-3f);
  // Guards the comparison above, which two unposed rigs would also pass; 31 frames put the clip
  // near 46.5°.
  EXPECT_GT(YawError(culling.hips->LocalRotation(), 0.0f), 40.0f);
}

}  // namespace
}  // namespace tumble::test
