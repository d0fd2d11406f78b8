#pragma once

#include "animation/AnimationPose.h"
#include "animation/AnimatorController.h"

#include "engine/CachedComponent.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {

class AnimationSystem;
class RootMotionReceiver;

/// Plays an AnimatorController on its object (the model whose child objects are the rig's bones). The
/// controller is held by shared pointer: content registers each once per process and many animators share
/// it read-only. Parameter values, states and times are this animator's own.
///
/// Each update (the engine's AnimationSystem runs it): times advance by dt × Speed() × the state's speed,
/// transitions are checked (none interrupt a running cross-fade), the current and next state's poses blend
/// by the fade's weight and are written to the bones' local rotations (and positions where a track has
/// them), and root motion is delivered. Bones are found by path once, on the first update after the
/// controller is set; bones no active clip touches are left alone, and partly covered ones blend toward
/// their local pose as it was when they were found.
///
/// Root motion: a RootMotionReceiver component on this object gets every update's delta; without one the
/// animator moves its own object, if ApplyRootMotion() is on (off by default).
///
/// Unknown parameter or state names and wrong parameter kinds log one warning per name and change nothing.
/// Steady-state updates and parameter calls allocate nothing.
class Animator : public Component {
public:
  enum class UpdateMode {
    Normal,          ///< once per frame, in the engine's animate phase, by the frame's game time
    AnimatePhysics,  ///< once per physics step, after the components' physics ticks, by the fixed step
  };
  /// What an update does while nothing looks at the poses (AnimationSystem::PosesSeen).
  enum class CullingMode {
    AlwaysAnimate,         ///< samples and writes the bones all the same: something else reads them
    CullUpdateTransforms,  ///< times, transitions and root motion only: for bones that only carry looks
  };

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }
  /// Installs `value` (null: none): parameters take its defaults, its default state plays from the start,
  /// and bones are found again on the next update. For an override, pass the override.
  void SetController(std::shared_ptr<const AnimatorController> value);

  void SetFloat(std::string_view parameter, float value);
  float GetFloat(std::string_view parameter) const;
  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;
  /// Sets a trigger; it stays set until a transition that fires on it consumes it, or ResetTrigger.
  void SetTrigger(std::string_view parameter);
  void ResetTrigger(std::string_view parameter);
  /// Whether a trigger is set (waiting for a transition).
  bool GetTrigger(std::string_view parameter) const;

  /// A parameter's name and where it was found, for a caller that sets it every frame: the name is looked
  /// up again only in another controller, or for another type. It keeps a view of the name, not a copy (give
  /// it a literal).
  class ParameterHandle {
  public:
    constexpr explicit ParameterHandle(std::string_view parameter) : name(parameter) {}
    std::string_view Name() const { return name; }

  private:
    friend class Animator;
    std::string_view name;
    std::uint64_t controllerSerial = 0;  // where `index` was found; 0: nowhere yet
    AnimatorController::ParameterType type = AnimatorController::ParameterType::Float;
    int index = -1;
  };

  void SetFloat(ParameterHandle& parameter, float value);
  float GetFloat(ParameterHandle& parameter) const;
  void SetBool(ParameterHandle& parameter, bool value);
  void SetTrigger(ParameterHandle& parameter);
  /// Whether the controller's blend trees or transitions read this float: a value none reads moves nothing,
  /// so a caller may spare the sums that make it. False for a float the controller lacks.
  bool ReadsFloat(ParameterHandle& parameter) const;

  /// Switches to `state` at once (no fade, any fade dropped), at `normalizedTime` (1 = one play through).
  /// Only layer 0 exists; others and unknown states are refused with a warning.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  /// Fades from what plays now to `state` (from its start) over `seconds`; 0 or less is Play.
  void CrossFade(std::string_view state, float seconds);

  /// Name of the state playing ("" without a controller); during a fade, the one fading out.
  const std::string& CurrentStateName() const;
  /// Play-throughs of the current state since it started: 0.5 half-way, 2.25 a quarter into the third
  /// loop; non-looping clips hold their last pose past 1.
  float NormalizedTime() const { return currentTime; }
  bool IsInTransition() const { return next >= 0; }
  /// The state fading in ("" when not fading), its normalised time and its weight in [0, 1].
  const std::string& NextStateName() const;
  float NextNormalizedTime() const { return nextTime; }
  float TransitionWeight() const;

  /// Multiplies every state's playback rate; 0 holds the pose.
  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }
  UpdateMode GetUpdateMode() const { return updateMode; }
  void SetUpdateMode(UpdateMode value) { updateMode = value; }
  CullingMode GetCullingMode() const { return cullingMode; }
  void SetCullingMode(CullingMode value) { cullingMode = value; }
  /// Whether the last update sampled and wrote the bones: false after an update that culled them, unseen
  /// (true before the first update).
  bool PosedBones() const { return posedBones; }
  /// Whether the animator moves its own object by root motion when no receiver takes it.
  bool ApplyRootMotion() const { return applyRootMotion; }
  void SetApplyRootMotion(bool value) { applyRootMotion = value; }

  /// Root motion of the last update: metres in world space, and a turn about world up.
  const glm::vec3& DeltaPosition() const { return deltaPosition; }
  const glm::quat& DeltaRotation() const { return deltaRotation; }

  /// Advances by `deltaTime` seconds; the AnimationSystem calls this, tests and tools may too.
  void Update(float deltaTime);
  /// Finds the bones again on the next update (after the rig's hierarchy changed).
  void Rebind() { bound = false; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class AnimationSystem;

  struct Bone {
    std::string path;
    Ref<SceneObject> object;
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restPosition{0.0f};
  };

  /// The parameter called `parameter` if it is of `type`; otherwise -1 after one warning per name.
  int Resolve(std::string_view parameter, AnimatorController::ParameterType type) const;
  /// The same through the place the handle remembers.
  int Resolve(ParameterHandle& parameter, AnimatorController::ParameterType type) const;
  bool FirstWarningFor(std::string_view name) const;
  int ResolveState(std::string_view state) const;
  void Bind();
  /// Advances `state` at normalised `time` by `step` seconds, filling `weights`; adds its root motion
  /// times `weight` to the pose.
  void Advance(int state, float& time, float step, std::vector<float>& weights, float weight);
  void SampleState(int state, float time, const std::vector<float>& weights, float weight);
  void StartTransition(int target, float duration);
  bool ConditionsHold(const AnimatorController::Transition& transition) const;
  void ConsumeTriggers(const AnimatorController::Transition& transition);
  /// Starts the first transition whose conditions hold; whether it started one.
  bool EvaluateTransitions();
  void WriteBones();
  void DeliverRootMotion();

  std::shared_ptr<const AnimatorController> controller;
  std::vector<float> values;  // one per parameter; bools and triggers 0 or 1
  int current = -1;
  float currentTime = 0.0f;
  int next = -1;
  float nextTime = 0.0f;
  float fadeElapsed = 0.0f;   // seconds
  float fadeDuration = 0.0f;  // seconds
  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;
  CullingMode cullingMode = CullingMode::AlwaysAnimate;
  bool applyRootMotion = false;
  bool bound = false;
  bool posedBones = true;

  std::vector<Bone> bones;
  std::vector<std::vector<int>> boneOfTrack;  // per clip of the controller's table: track -> bone
  AnimationPose pose;
  std::vector<float> currentWeights;
  std::vector<float> nextWeights;
  glm::vec3 deltaPosition{0.0f};
  glm::quat deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};

  AnimationSystem* system = nullptr;
  CachedComponent<RootMotionReceiver> receiver;  // read at every update
  mutable std::vector<std::string> warnedNames;
};

}  // namespace tumble
