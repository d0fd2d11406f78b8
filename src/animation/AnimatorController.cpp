/*
 * Builds the tables of an animation state machine and turns a state's parameter values into clip
 * weights. States, transitions and conditions refer to each other by index, and the tables only
 * grow, so an index once handed out stays right. Names are resolved at the moment a state or
 * transition is added, which is why parameters must precede the states that blend over them, and
 * states the transitions that join them. A state copies its blend tree for the weights but enters
 * the clips in a shared table; MakeOverride relies on that split to swap clips alone.
 */
#include "animation/AnimatorController.h"

#include "animation/AnimationClip.h"

#include "engine/Log.h"

#include <glm/vec2.hpp>

#include <algorithm>

namespace tumble {

namespace {

const char* TypeName(AnimatorController::ParameterType type) {
  switch (type) {
    case AnimatorController::ParameterType::Float: return "float";
    case AnimatorController::ParameterType::Bool: return "bool";
    case AnimatorController::ParameterType::Trigger: return "trigger";
  }
  return "?";
}

// The one parameter kind a condition can test. When compares it with the parameter's real type, so
// Greater on a bool is turned down although bools are stored as numbers.
AnimatorController::ParameterType TypeFor(AnimatorController::ConditionMode mode) {
  switch (mode) {
    case AnimatorController::ConditionMode::Greater:
    case AnimatorController::ConditionMode::Less: return AnimatorController::ParameterType::Float;
    case AnimatorController::ConditionMode::IsTrue:
    case AnimatorController::ConditionMode::IsFalse: return AnimatorController::ParameterType::Bool;
    case AnimatorController::ConditionMode::Trigger: return AnimatorController::ParameterType::Trigger;
  }
  return AnimatorController::ParameterType::Float;
}

}  // namespace

// Parameters ----------------------------------------------------------------------------------------------

std::uint64_t AnimatorController::ProcessSerial::Next() {
  static std::uint64_t last = 0;  // single-threaded, as every scene object and component
  return ++last;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

// A repeated name returns the index of the first entry, whose type and default stay. AddFloat on a
// name already used by a bool therefore returns a bool's index, and a later float use of it is
// turned down by FloatParameter or When.
int AnimatorController::AddParameter(std::string_view parameter, ParameterType type, float defaultValue) {
  if (const int existing = FindParameter(parameter); existing >= 0) {
    Log::Warning("Animator controller '{}': parameter '{}' already exists; kept the first", name, parameter);
    return existing;
  }
  parameters.push_back(Parameter{std::string(parameter), type, defaultValue});
  return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::AddFloat(std::string_view parameter, float defaultValue) {
  return AddParameter(parameter, ParameterType::Float, defaultValue);
}

int AnimatorController::AddBool(std::string_view parameter, bool defaultValue) {
  // Stored as a float like the other kinds, so one float array can hold the values of a whole
  // parameter list.
  return AddParameter(parameter, ParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

int AnimatorController::AddTrigger(std::string_view parameter) {
  return AddParameter(parameter, ParameterType::Trigger, 0.0f);
}

// Accepts the -1 that FloatParameter gives for an unresolved name and does nothing with it.
void AnimatorController::MarkRead(int parameter) {
  if (parameter >= 0) parameters[static_cast<std::size_t>(parameter)].read = true;
}

// Resolves a tree's parameter name. A result of -1 does not refuse the state: AddState stores it,
// and MotionWeights then reads 0 for that axis.
int AnimatorController::FloatParameter(std::string_view parameter, std::string_view state) {
  const int index = FindParameter(parameter);
  if (index < 0 || parameters[static_cast<std::size_t>(index)].type != ParameterType::Float) {
    Log::Warning("Animator controller '{}': state '{}' blends over '{}', which is not a float parameter", name,
                 state, parameter);
    return -1;
  }
  return index;
}

// States --------------------------------------------------------------------------------------------------

int AnimatorController::FindState(std::string_view state) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

// Compares pointers, not names: a clip object used by three states takes one slot, while two
// objects with the same name take two.
int AnimatorController::ClipIndex(const std::shared_ptr<const AnimationClip>& clip) {
  const auto found = std::find(clips.begin(), clips.end(), clip);
  if (found != clips.end()) return static_cast<int>(found - clips.begin());
  clips.push_back(clip);
  return static_cast<int>(clips.size()) - 1;
}

// Appends the part that clip and tree states share. The state is in the table from here on with no
// clips yet, so callers do their refusals first and fill it in afterwards; -1 must be checked
// before it is used as an index.
int AnimatorController::AddStateCommon(std::string_view state, float speed) {
  if (FindState(state) >= 0) {
    Log::Warning("Animator controller '{}': state '{}' already exists; the second one is ignored", name, state);
    return -1;
  }
  State added;
  added.name = std::string(state);
  added.speed = speed;
  states.push_back(std::move(added));
  // Still -1 only before the first accepted state, so a refused one never becomes the default.
  if (defaultState < 0) defaultState = static_cast<int>(states.size()) - 1;
  return static_cast<int>(states.size()) - 1;
}

int AnimatorController::AddState(std::string_view state, std::shared_ptr<const AnimationClip> clip, float speed) {
  if (clip == nullptr) {
    Log::Warning("Animator controller '{}': state '{}' has no clip; ignored", name, state);
    return -1;
  }
  const int index = AddStateCommon(state, speed);
  if (index < 0) return index;
  // Taken after the state was appended, since growing `states` may move its elements. ClipIndex
  // grows only `clips`, so the reference holds.
  State& added = states[static_cast<std::size_t>(index)];
  added.kind = MotionKind::Clip;
  added.clips.push_back(ClipIndex(clip));
  return index;
}

int AnimatorController::AddState(std::string_view state, const BlendTree1D& tree, float speed) {
  if (tree.Count() == 0) {
    Log::Warning("Animator controller '{}': blend tree of state '{}' is empty; ignored", name, state);
    return -1;
  }
  const int parameter = FloatParameter(tree.Parameter(), state);
  const int index = AddStateCommon(state, speed);
  if (index < 0) return index;
  State& added = states[static_cast<std::size_t>(index)];
  added.kind = MotionKind::Tree1D;
  added.parameterX = parameter;
  // Marked only once the state is accepted, so a refused duplicate does not make its parameter
  // count as read.
  MarkRead(parameter);
  added.tree1D = tree;
  // One index per tree entry, in the tree's order, because Weights fills `out` in that order:
  // out[i] belongs to clips[i]. A clip placed twice gives the same index twice, each with its own
  // weight.
  for (std::size_t i = 0; i < tree.Count(); ++i) added.clips.push_back(ClipIndex(tree.Clip(i)));
  return index;
}

int AnimatorController::AddState(std::string_view state, const BlendTree2D& tree, float speed) {
  if (tree.Count() == 0) {
    Log::Warning("Animator controller '{}': blend tree of state '{}' is empty; ignored", name, state);
    return -1;
  }
  // The axes are resolved separately, so a tree with one bad name still blends over the other.
  const int parameterX = FloatParameter(tree.ParameterX(), state);
  const int parameterY = FloatParameter(tree.ParameterY(), state);
  const int index = AddStateCommon(state, speed);
  if (index < 0) return index;
  State& added = states[static_cast<std::size_t>(index)];
  added.kind = MotionKind::Tree2D;
  added.parameterX = parameterX;
  added.parameterY = parameterY;
  MarkRead(parameterX);
  MarkRead(parameterY);
  added.tree2D = tree;
  for (std::size_t i = 0; i < tree.Count(); ++i) added.clips.push_back(ClipIndex(tree.Clip(i)));
  return index;
}

void AnimatorController::SetDefaultState(std::string_view state) {
  const int index = FindState(state);
  if (index < 0) {
    Log::Warning("Animator controller '{}': no state '{}' to start in", name, state);
    return;
  }
  defaultState = index;
}

std::size_t AnimatorController::MaxMotionEntries() const {
  std::size_t most = 0;
  // Counts entries rather than distinct clips: states with 1, 3 and 5 entries give 5. Without
  // states the result is 0.
  for (const State& state : states) most = std::max(most, state.clips.size());
  return most;
}

void AnimatorController::MotionWeights(int state, std::span<const float> values, std::span<float> out) const {
  // Cleared before the checks, so an invalid state yields all zeros, and slots past the state's
  // own entries stay 0 in a buffer sized for the largest state.
  std::fill(out.begin(), out.end(), 0.0f);
  if (state < 0 || state >= static_cast<int>(states.size()) || out.empty()) return;
  const State& s = states[static_cast<std::size_t>(state)];
  // Reads an unresolved parameter (-1), or one past the end of `values`, as 0.
  const auto valueOf = [&values](int parameter) {
    return parameter >= 0 && parameter < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(parameter)]
                                                                         : 0.0f;
  };
  // The optional trees are dereferenced without a check. AddState sets `kind` and the matching
  // tree together, and code that changes one must change the other.
  switch (s.kind) {
    case MotionKind::Clip: out[0] = 1.0f; return;
    case MotionKind::Tree1D: s.tree1D->Weights(valueOf(s.parameterX), out); return;
    case MotionKind::Tree2D: s.tree2D->Weights(glm::vec2(valueOf(s.parameterX), valueOf(s.parameterY)), out); return;
  }
}

// Transitions ---------------------------------------------------------------------------------------------

AnimatorController::TransitionBuilder AnimatorController::AddTransitionFrom(int from, std::string_view to,
                                                                           float durationSeconds) {
  const int target = FindState(to);
  if (target < 0) {
    Log::Warning("Animator controller '{}': transition to unknown state '{}'; ignored", name, to);
    // The largest std::size_t is never below transitions.size(), so each chained call on this
    // builder returns without effect and the caller needs no check.
    return TransitionBuilder(*this, static_cast<std::size_t>(-1));
  }
  Transition added;
  added.from = from;
  added.to = target;
  // A negative duration becomes 0, which switches at once.
  added.duration = std::max(durationSeconds, 0.0f);
  transitions.push_back(std::move(added));
  // The builder keeps an index, not a reference, so it still finds its transition after later ones
  // make the vector reallocate.
  return TransitionBuilder(*this, transitions.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                                       float durationSeconds) {
  const int source = FindState(from);
  // Must be caught here: FindState's "not found" and kAnyState are both -1, so passing it on would
  // turn a misspelt source into a transition from any state.
  if (source < 0) {
    Log::Warning("Animator controller '{}': transition from unknown state '{}'; ignored", name, from);
    return TransitionBuilder(*this, static_cast<std::size_t>(-1));
  }
  return AddTransitionFrom(source, to, durationSeconds);
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view to,
                                                                               float durationSeconds) {
  return AddTransitionFrom(kAnyState, to, durationSeconds);
}

// Adds one condition; the public condition methods all end up here. Names are resolved to indices
// now, so a parameter added later does not repair a condition that failed.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::When(std::string_view parameter,
                                                                                   ConditionMode mode,
                                                                                   float threshold) {
  if (index >= controller->transitions.size()) return *this;
  Transition& transition = controller->transitions[index];
  const int found = controller->FindParameter(parameter);
  const ParameterType wanted = TypeFor(mode);
  if (found < 0) {
    Log::Warning("Animator controller '{}': transition condition on unknown parameter '{}'; it will never fire",
                 controller->name, parameter);
    // Dropping only the bad condition would leave fewer to satisfy, and the transition would fire
    // too easily. Nothing in the builder sets the flag back, so further valid conditions do not
    // revive it.
    transition.usable = false;
    return *this;
  }
  const ParameterType actual = controller->parameters[static_cast<std::size_t>(found)].type;
  if (actual != wanted) {
    Log::Warning("Animator controller '{}': condition wants '{}' to be a {} but it is a {}; it will never fire",
                 controller->name, parameter, TypeName(wanted), TypeName(actual));
    transition.usable = false;
    return *this;
  }
  transition.conditions.push_back(Condition{found, mode, threshold});
  controller->MarkRead(found);
  return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Greater(std::string_view parameter,
                                                                                      float threshold) {
  return When(parameter, ConditionMode::Greater, threshold);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Less(std::string_view parameter,
                                                                                   float threshold) {
  return When(parameter, ConditionMode::Less, threshold);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::IsTrue(std::string_view parameter) {
  return When(parameter, ConditionMode::IsTrue, 0.0f);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::IsFalse(std::string_view parameter) {
  return When(parameter, ConditionMode::IsFalse, 0.0f);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Trigger(std::string_view parameter) {
  return When(parameter, ConditionMode::Trigger, 0.0f);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(float normalizedTime) {
  if (index >= controller->transitions.size()) return *this;
  Transition& transition = controller->transitions[index];
  // A flag of its own, because 0 is a valid exit time. A second call replaces the time, whereas
  // conditions add up.
  transition.hasExitTime = true;
  transition.exitTime = std::max(normalizedTime, 0.0f);
  return *this;
}

// Overrides -----------------------------------------------------------------------------------------------

std::shared_ptr<AnimatorController> AnimatorController::MakeOverride(std::string overrideName,
                                                                     const std::vector<ClipOverride>& overrides) const {
  // The tables are copied but the clip objects stay shared. Parameter, state and clip indices mean
  // the same in both controllers, yet the copy gets its own serial through ProcessSerial's copy
  // constructor.
  auto copy = std::make_shared<AnimatorController>(*this);
  copy->name = std::move(overrideName);
  // Entries apply in order, so when two name the same clip the later one wins.
  for (const ClipOverride& entry : overrides) {
    if (entry.clip == nullptr) {
      Log::Warning("Animator override '{}': no clip given for '{}'; the original stays", copy->name, entry.clipName);
      continue;
    }
    bool replaced = false;
    // Runs through the whole table, since several clips may share a name. Names are read here and
    // clips written to the same slot of the copy: overriding A with B and B with A swaps the two.
    for (std::size_t i = 0; i < clips.size(); ++i) {
      if (clips[i]->Name() != entry.clipName) continue;  // by the original names, so overrides never chain
      copy->clips[i] = entry.clip;
      replaced = true;
    }
    if (!replaced) {
      Log::Warning("Animator override '{}': controller '{}' plays no clip named '{}'", copy->name, name,
                   entry.clipName);
    }
  }
  return copy;
}

}  // namespace tumble
