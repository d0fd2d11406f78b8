#pragma once

#include "animation/BlendTree1D.h"
#include "animation/BlendTree2D.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tumble {

class AnimationClip;

/// The state machine an animator runs, built once in C++ and shared (read-only) by every animator that
/// uses it: parameters with defaults, states on layer 0 (a clip or a blend tree, with a speed), transitions
/// between them and a default state. Every clip it plays sits in one table, so an override can swap clips
/// by name without touching states or trees.
///
/// Build order: parameters, then states, then transitions (conditions name parameters that must exist).
/// Mistakes in the build (unknown names, wrong parameter kinds, duplicates) are logged as warnings; a
/// transition with a bad condition is kept but never fires.
class AnimatorController {
public:
  enum class ParameterType { Float, Bool, Trigger };
  /// Bools and triggers hold 0 or 1.
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f;
    bool read = false;  ///< a state's blend tree or a transition's condition reads it
  };

  enum class ConditionMode {
    Greater,  ///< float parameter strictly above the threshold
    Less,     ///< float parameter strictly below the threshold
    IsTrue,   ///< bool parameter set
    IsFalse,  ///< bool parameter clear
    Trigger,  ///< trigger set; the transition that fires consumes it
  };
  struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;
  };

  /// `from` of a transition that may leave any state (except toward the current one).
  static constexpr int kAnyState = -1;
  struct Transition {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;  ///< all must hold
    bool hasExitTime = false;
    float exitTime = 0.0f;  ///< normalised time of `from` (1 = one play through) it waits for
    float duration = 0.0f;  ///< seconds of cross-fade; 0 switches at once
    bool usable = true;     ///< false when a condition could not be resolved
  };

  enum class MotionKind { Clip, Tree1D, Tree2D };
  struct State {
    std::string name;
    MotionKind kind = MotionKind::Clip;
    std::vector<int> clips;  ///< indices into the clip table, one per tree entry (one for a clip state)
    int parameterX = -1;     ///< the tree's parameter(s)
    int parameterY = -1;
    std::optional<BlendTree1D> tree1D;  ///< weights only; clips come from the table
    std::optional<BlendTree2D> tree2D;
    float speed = 1.0f;  ///< multiplies the animator's speed; negative plays backwards
  };

  /// One clip of an override: every use of a clip named `clipName` plays `clip` instead.
  struct ClipOverride {
    std::string clipName;
    std::shared_ptr<const AnimationClip> clip;
  };

  /// Adds conditions and an exit time to the transition it was made for; ignores calls for a transition
  /// that was refused. Valid while the controller is being built.
  class TransitionBuilder {
  public:
    TransitionBuilder(AnimatorController& owner, std::size_t transitionIndex)
        : controller(&owner), index(transitionIndex) {}
    TransitionBuilder& Greater(std::string_view parameter, float threshold);
    TransitionBuilder& Less(std::string_view parameter, float threshold);
    TransitionBuilder& IsTrue(std::string_view parameter);
    TransitionBuilder& IsFalse(std::string_view parameter);
    TransitionBuilder& Trigger(std::string_view parameter);
    /// Waits until `normalizedTime` of the source state (ignored for any-state transitions).
    TransitionBuilder& ExitTime(float normalizedTime);

  private:
    TransitionBuilder& When(std::string_view parameter, ConditionMode mode, float threshold);
    AnimatorController* controller;
    std::size_t index;
  };

  explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

  const std::string& Name() const { return name; }

  /// Adds a parameter; returns its index. A name already used is refused with a warning (its index back).
  int AddFloat(std::string_view parameter, float defaultValue = 0.0f);
  int AddBool(std::string_view parameter, bool defaultValue = false);
  int AddTrigger(std::string_view parameter);

  /// Adds a state playing `clip`; returns its index, or -1 when refused (null clip, duplicate name). The
  /// first state added is the default state until SetDefaultState says otherwise.
  int AddState(std::string_view state, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  /// Adds a state blending the tree's clips; its parameter must be a float of this controller.
  int AddState(std::string_view state, const BlendTree1D& tree, float speed = 1.0f);
  int AddState(std::string_view state, const BlendTree2D& tree, float speed = 1.0f);
  /// Unknown names are refused with a warning.
  void SetDefaultState(std::string_view state);

  /// A transition from `from` to `to` with a cross-fade of `durationSeconds`; without conditions or exit
  /// time it fires on the first update in `from`.
  TransitionBuilder AddTransition(std::string_view from, std::string_view to, float durationSeconds);
  /// A transition from whichever state is playing (other than `to`); checked before the state's own.
  TransitionBuilder AddAnyStateTransition(std::string_view to, float durationSeconds);

  /// A copy of this controller named `overrideName` in which each listed clip name plays the given clip.
  /// Names this controller does not play are reported with a warning; this controller is unchanged.
  std::shared_ptr<AnimatorController> MakeOverride(std::string overrideName,
                                                   const std::vector<ClipOverride>& overrides) const;

  std::span<const Parameter> Parameters() const { return parameters; }
  std::span<const State> States() const { return states; }
  std::span<const Transition> Transitions() const { return transitions; }
  std::span<const std::shared_ptr<const AnimationClip>> Clips() const { return clips; }
  int DefaultState() const { return defaultState; }
  /// Index of the parameter or state with this name, or -1.
  int FindParameter(std::string_view parameter) const;
  /// Tells this controller from every other one the process made, copies included (parameters are only
  /// ever added, so an index found in a controller stays right for it).
  std::uint64_t Serial() const { return serial.value; }
  int FindState(std::string_view state) const;
  /// Most entries any state blends: the size of a weight buffer that fits every state.
  std::size_t MaxMotionEntries() const;

  /// Weights of `state`'s clips (in the order of State::clips) for the parameter `values` (one per
  /// parameter, in order) into `out`; they sum to 1.
  void MotionWeights(int state, std::span<const float> values, std::span<float> out) const;

private:
  int AddParameter(std::string_view parameter, ParameterType type, float defaultValue);
  int AddStateCommon(std::string_view state, float speed);
  int ClipIndex(const std::shared_ptr<const AnimationClip>& clip);
  int FloatParameter(std::string_view parameter, std::string_view state);
  void MarkRead(int parameter);
  TransitionBuilder AddTransitionFrom(int from, std::string_view to, float durationSeconds);

  /// A number no other controller has: a copy takes a new one.
  struct ProcessSerial {
    ProcessSerial() : value(Next()) {}
    ProcessSerial(const ProcessSerial&) : value(Next()) {}
    ProcessSerial& operator=(const ProcessSerial&) {
      value = Next();
      return *this;
    }
    static std::uint64_t Next();
    std::uint64_t value;
  };

  ProcessSerial serial;
  std::string name;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  int defaultState = -1;
};

}  // namespace tumble
