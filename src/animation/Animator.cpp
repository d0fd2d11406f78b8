/*
 * Plays a controller's states as a small state machine: one current state and, during a fade, a
 * next one, each with its own time counted in play-throughs. Parameter setters only store floats
 * in the values array; transitions and motion weights read them in Update. Update runs in a fixed
 * order: advance times and collect root motion, look for a transition, sample clips into the pose,
 * finish a completed fade, write the bones, deliver root motion. The bone lookup is put off until
 * an update finds the bound flag down, so that update needs the object and its rig in place.
 */
#include "animation/Animator.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationSystem.h"
#include "animation/RootMotionReceiver.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// The name getters return references, so the "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

}  // namespace

// Needs no object or engine yet: SetController only copies defaults and leaves the bone search to
// the first Update.
Animator::Animator(std::shared_ptr<const AnimatorController> value) { SetController(std::move(value)); }

Animator::~Animator() {
  // The pointer is null when the animator is disabled or the system went first, so neither order
  // of destruction leaves one calling the other.
  if (system != nullptr) system->Remove(*this);
}

void Animator::OnEnable() {
  system = AnimationSystem::Of(GetEngine());
  // Without a system the animator is never listed, yet a direct Update still works; with the
  // pointer null it poses the bones whatever the culling mode.
  if (system == nullptr) {
    Log::Warning("Animator on '{}': the engine has no animation system; it will not play", Object().Name());
    return;
  }
  system->Add(*this);
}

void Animator::OnDisable() {
  if (system != nullptr) system->Remove(*this);
  system = nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
  controller = std::move(value);
  values.clear();
  current = -1;
  next = -1;
  currentTime = 0.0f;
  nextTime = 0.0f;
  fadeElapsed = 0.0f;
  fadeDuration = 0.0f;
  bound = false;
  if (controller == nullptr) return;
  for (const AnimatorController::Parameter& parameter : controller->Parameters()) {
    // Pushed in the controller's order, so a parameter's index is also its slot in this array.
    // Resolve and ConditionsHold rely on that.
    values.push_back(parameter.defaultValue);
  }
  current = controller->DefaultState();
}

// Parameters ----------------------------------------------------------------------------------------------

bool Animator::FirstWarningFor(std::string_view name) const {
  // One list serves parameters, states and bone paths, and it is kept when the controller changes.
  // It is mutable because const getters warn too.
  if (std::find(warnedNames.begin(), warnedNames.end(), name) != warnedNames.end()) return false;
  warnedNames.emplace_back(name);
  return true;
}

int Animator::Resolve(std::string_view parameter, AnimatorController::ParameterType type) const {
  const int index = controller != nullptr ? controller->FindParameter(parameter) : -1;
  // A name found with another type counts as missing, so a float can never be written into a
  // trigger's slot.
  if (index >= 0 && controller->Parameters()[static_cast<std::size_t>(index)].type == type) return index;
  if (FirstWarningFor(parameter)) {
    Log::Warning("Animator on '{}': controller '{}' has no {} parameter '{}'", Object().Name(),
                 controller != nullptr ? controller->Name() : "(none)",
                 type == AnimatorController::ParameterType::Float  ? "float"
                 : type == AnimatorController::ParameterType::Bool ? "bool"
                                                                   : "trigger",
                 parameter);
  }
  return -1;
}

int Animator::Resolve(ParameterHandle& parameter, AnimatorController::ParameterType type) const {
  // A matching serial and type let two comparisons replace the search by name; the stored index is
  // then used as it is.
  if (controller != nullptr && parameter.controllerSerial == controller->Serial() && parameter.type == type) {
    return parameter.index;
  }
  const int index = Resolve(parameter.name, type);
  // A failed lookup leaves the handle untouched, so the next call searches again instead of
  // remembering -1.
  if (index >= 0) {
    parameter.controllerSerial = controller->Serial();
    parameter.type = type;
    parameter.index = index;
  }
  return index;
}

void Animator::SetFloat(ParameterHandle& parameter, float value) {
  if (const int index = Resolve(parameter, AnimatorController::ParameterType::Float); index >= 0) {
    values[static_cast<std::size_t>(index)] = value;
  }
}

float Animator::GetFloat(ParameterHandle& parameter) const {
  const int index = Resolve(parameter, AnimatorController::ParameterType::Float);
  return index >= 0 ? values[static_cast<std::size_t>(index)] : 0.0f;
}

bool Animator::ReadsFloat(ParameterHandle& parameter) const {
  const int index = Resolve(parameter, AnimatorController::ParameterType::Float);
  return index >= 0 && controller->Parameters()[static_cast<std::size_t>(index)].read;
}

void Animator::SetBool(ParameterHandle& parameter, bool value) {
  if (const int index = Resolve(parameter, AnimatorController::ParameterType::Bool); index >= 0) {
    values[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
  }
}

void Animator::SetTrigger(ParameterHandle& parameter) {
  if (const int index = Resolve(parameter, AnimatorController::ParameterType::Trigger); index >= 0) {
    values[static_cast<std::size_t>(index)] = 1.0f;
  }
}

void Animator::SetFloat(std::string_view parameter, float value) {
  if (const int index = Resolve(parameter, AnimatorController::ParameterType::Float); index >= 0) {
    values[static_cast<std::size_t>(index)] = value;
  }
}

float Animator::GetFloat(std::string_view parameter) const {
  const int index = Resolve(parameter, AnimatorController::ParameterType::Float);
  return index >= 0 ? values[static_cast<std::size_t>(index)] : 0.0f;
}

void Animator::SetBool(std::string_view parameter, bool value) {
  if (const int index = Resolve(parameter, AnimatorController::ParameterType::Bool); index >= 0) {
    values[static_cast<std::size_t>(index)] = value ? 1.0f : 0.0f;
  }
}

bool Animator::GetBool(std::string_view parameter) const {
  const int index = Resolve(parameter, AnimatorController::ParameterType::Bool);
  return index >= 0 && values[static_cast<std::size_t>(index)] != 0.0f;
}

void Animator::SetTrigger(std::string_view parameter) {
  if (const int index = Resolve(parameter, AnimatorController::ParameterType::Trigger); index >= 0) {
    values[static_cast<std::size_t>(index)] = 1.0f;
  }
}

void Animator::ResetTrigger(std::string_view parameter) {
  if (const int index = Resolve(parameter, AnimatorController::ParameterType::Trigger); index >= 0) {
    values[static_cast<std::size_t>(index)] = 0.0f;
  }
}

bool Animator::GetTrigger(std::string_view parameter) const {
  const int index = Resolve(parameter, AnimatorController::ParameterType::Trigger);
  return index >= 0 && values[static_cast<std::size_t>(index)] != 0.0f;
}

// States --------------------------------------------------------------------------------------------------

int Animator::ResolveState(std::string_view state) const {
  const int index = controller != nullptr ? controller->FindState(state) : -1;
  if (index < 0 && FirstWarningFor(state)) {
    Log::Warning("Animator on '{}': controller '{}' has no state '{}'", Object().Name(),
                 controller != nullptr ? controller->Name() : "(none)", state);
  }
  return index;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (layer != 0) {
    Log::Warning("Animator on '{}': no layer {} (only layer 0); Play('{}') ignored", Object().Name(), layer, state);
    return;
  }
  const int index = ResolveState(state);
  if (index < 0) return;
  current = index;
  // The time jumps without producing root motion, since Advance measures its delta from whatever
  // time it finds here. A start at 0.5 begins half-way and the skipped half moves nothing.
  currentTime = normalizedTime;
  // Dropping the next state is enough to end a fade: TransitionWeight gives 0 without one,
  // whatever the fade timers still hold.
  next = -1;
  nextTime = 0.0f;
}

void Animator::CrossFade(std::string_view state, float seconds) {
  if (seconds <= 0.0f) {
    Play(state);
    return;
  }
  const int index = ResolveState(state);
  if (index >= 0) StartTransition(index, seconds);
}

const std::string& Animator::CurrentStateName() const {
  if (controller == nullptr || current < 0) return kNoState;
  return controller->States()[static_cast<std::size_t>(current)].name;
}

const std::string& Animator::NextStateName() const {
  if (controller == nullptr || next < 0) return kNoState;
  return controller->States()[static_cast<std::size_t>(next)].name;
}

float Animator::TransitionWeight() const {
  if (next < 0) return 0.0f;
  // For example, 0.1 s into a 0.25 s fade gives 0.4; an update that overshoots the duration is
  // held at 1.
  return fadeDuration > 0.0f ? Clamp01(fadeElapsed / fadeDuration) : 1.0f;
}

void Animator::StartTransition(int target, float duration) {
  // Switching at once here means that a next state always comes with a duration above zero.
  if (duration <= 0.0f) {
    current = target;
    currentTime = 0.0f;
    next = -1;
    return;
  }
  next = target;
  nextTime = 0.0f;
  fadeElapsed = 0.0f;
  fadeDuration = duration;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
  if (!transition.usable) return false;
  // Exit time is compared with the play-throughs so far, which keep growing past 1: with an exit
  // time of 0.9, a state at 0.85 must wait, while 0.92 and 1.3 both pass. Transitions from any
  // state ignore it.
  if (transition.from != AnimatorController::kAnyState && transition.hasExitTime &&
      currentTime < transition.exitTime) {
    return false;
  }
  // All conditions must hold, so an empty list passes. Both threshold tests are strict: a value
  // equal to the threshold satisfies neither Greater nor Less.
  for (const AnimatorController::Condition& condition : transition.conditions) {
    const float value = values[static_cast<std::size_t>(condition.parameter)];
    switch (condition.mode) {
      case AnimatorController::ConditionMode::Greater:
        if (!(value > condition.threshold)) return false;
        break;
      case AnimatorController::ConditionMode::Less:
        if (!(value < condition.threshold)) return false;
        break;
      case AnimatorController::ConditionMode::IsTrue:
      case AnimatorController::ConditionMode::Trigger:
        if (value == 0.0f) return false;
        break;
      case AnimatorController::ConditionMode::IsFalse:
        if (value != 0.0f) return false;
        break;
    }
  }
  return true;
}

// Clears only the triggers named by the transition that fires. Others stay set and can still fire
// a later one.
void Animator::ConsumeTriggers(const AnimatorController::Transition& transition) {
  for (const AnimatorController::Condition& condition : transition.conditions) {
    if (condition.mode == AnimatorController::ConditionMode::Trigger) {
      values[static_cast<std::size_t>(condition.parameter)] = 0.0f;
    }
  }
}

bool Animator::EvaluateTransitions() {
  const auto transitions = controller->Transitions();
  const AnimatorController::Transition* chosen = nullptr;
  for (const AnimatorController::Transition& transition : transitions) {
    // Transitions from any state are tried before the current state's own, in table order.
    // Skipping those that lead to the current state keeps a condition that stays true, such as a
    // held bool, from restarting it over and over.
    if (transition.from == AnimatorController::kAnyState && transition.to != current && ConditionsHold(transition)) {
      chosen = &transition;
      break;
    }
  }
  if (chosen == nullptr) {
    for (const AnimatorController::Transition& transition : transitions) {
      if (transition.from == current && ConditionsHold(transition)) {
        chosen = &transition;
        break;
      }
    }
  }
  if (chosen == nullptr) return false;
  ConsumeTriggers(*chosen);
  StartTransition(chosen->to, chosen->duration);
  // True also for a switch without fade, where there is no next state afterwards; Update tells the
  // two apart by checking next.
  return true;
}

// Update --------------------------------------------------------------------------------------------------

void Animator::Bind() {
  bones.clear();
  const auto clips = controller->Clips();
  boneOfTrack.assign(clips.size(), {});
  for (std::size_t c = 0; c < clips.size(); ++c) {
    const AnimationClip& clip = *clips[c];
    // Tracks start at -1 and keep it when the rig lacks their bone.
    boneOfTrack[c].assign(clip.TrackCount(), -1);
    for (std::size_t t = 0; t < clip.TrackCount(); ++t) {
      const std::string& path = clip.TrackPath(t);
      const auto known = std::find_if(bones.begin(), bones.end(), [&path](const Bone& b) { return b.path == path; });
      if (known != bones.end()) {
        boneOfTrack[c][t] = static_cast<int>(known - bones.begin());
        continue;
      }
      // An empty path means the animator's own object.
      SceneObject* found = path.empty() ? &Object() : Object().FindChild(path);
      if (found == nullptr) {
        if (FirstWarningFor(path)) {
          Log::Warning("Animator on '{}': clip '{}' animates bone '{}', which the rig does not have", Object().Name(),
                       clip.Name(), path);
        }
        continue;
      }
      bones.push_back(Bone{path, found, found->LocalRotation(), found->LocalPosition()});
      boneOfTrack[c][t] = static_cast<int>(bones.size()) - 1;
    }
  }
  // Pose slots and bone entries share their numbering, so the pose must be resized whenever the
  // list is rebuilt.
  pose.Resize(bones.size());
  currentWeights.assign(controller->MaxMotionEntries(), 0.0f);
  nextWeights.assign(controller->MaxMotionEntries(), 0.0f);
  bound = true;
}

void Animator::Advance(int state, float& time, float step, std::vector<float>& weights, float weight) {
  // The weights are filled before the zero-length return below, because SampleState needs them
  // even when time stands still.
  controller->MotionWeights(state, values, weights);
  const AnimatorController::State& s = controller->States()[static_cast<std::size_t>(state)];
  const auto clips = controller->Clips();
  float length = 0.0f;
  for (std::size_t i = 0; i < s.clips.size(); ++i) {
    // The length is blended by weight so that all clips of a state share one normalised time and
    // stay in step. Clips of 1 s and 2 s weighted 0.25 and 0.75 give 1.75 s; a step of 0.35 s at
    // speed 1 then adds 0.2 to the time, which is 0.2 s of the first clip and 0.4 s of the second.
    length += weights[i] * clips[static_cast<std::size_t>(s.clips[i])]->Length();
  }
  if (length <= 0.0f) return;
  const float from = time;
  time += step * s.speed / length;
  for (std::size_t i = 0; i < s.clips.size(); ++i) {
    if (weights[i] <= 0.0f) continue;
    const AnimationClip& clip = *clips[static_cast<std::size_t>(s.clips[i])];
    // Both ends are passed unwrapped: going from 0.9 to 1.1 in a 2 s clip asks for the motion from
    // 1.8 s to 2.2 s, across the loop point.
    const AnimationClip::RootDelta delta = clip.RootMotion(from * clip.Length(), time * clip.Length());
    pose.AddRootMotion(delta.position, delta.yawDegrees, weight * weights[i]);
  }
}

void Animator::SampleState(int state, float time, const std::vector<float>& weights, float weight) {
  if (weight <= 0.0f) return;
  const AnimatorController::State& s = controller->States()[static_cast<std::size_t>(state)];
  const auto clips = controller->Clips();
  for (std::size_t i = 0; i < s.clips.size(); ++i) {
    const auto clipIndex = static_cast<std::size_t>(s.clips[i]);
    const AnimationClip& clip = *clips[clipIndex];
    clip.Sample(time * clip.Length(), boneOfTrack[clipIndex], weight * weights[i], pose);
  }
}

void Animator::Update(float deltaTime) {
  // Reset before the early return, so that an animator with nothing to play reports no motion
  // instead of the last one it had.
  deltaPosition = glm::vec3(0.0f);
  deltaRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (controller == nullptr || current < 0) return;
  // Has to precede the clearing below, since it sizes the pose.
  if (!bound) Bind();
  // Unseen bones that only carry looks keep their last pose; the next seen update poses them afresh. An
  // unseen update touches no bone's sums, so it clears only the root motion (thousands of chicks a frame).
  const bool posed = cullingMode == CullingMode::AlwaysAnimate || system == nullptr || system->PosesSeen();
  posedBones = posed;
  if (posed) pose.Clear();
  else pose.ClearRootMotion();

  // A negative speed plays the states backward, but the fade counts the step's absolute value and
  // still completes. At speed 0 the fade stands still as well.
  const float step = deltaTime * speed;
  // The fade's weight at the end of this update splits the root motion of both states.
  if (next >= 0) fadeElapsed += std::abs(step);
  const float fadeWeight = TransitionWeight();
  // Times advance before transitions are checked, so an exit time reached in this update can fire
  // in it. Root motion is split by the fade: at weight 0.25 the current state gives 0.75 of its
  // delta and the next state 0.25.
  Advance(current, currentTime, step, currentWeights, 1.0f - fadeWeight);
  if (next >= 0) {
    Advance(next, nextTime, step, nextWeights, fadeWeight);
  } else if (EvaluateTransitions()) {
    // Without a transition the current state's weights are those Advance just made from the same values.
    if (next >= 0) controller->MotionWeights(next, values, nextWeights);
    else controller->MotionWeights(current, values, currentWeights);  // a switch without fade
  }

  // A fade begun just above has weight 0 here, so this update still shows the old state alone.
  // After a switch without fade, the new state is sampled at its start, while the root motion
  // collected is still the old state's.
  const float weight = TransitionWeight();
  if (posed) {
    SampleState(current, currentTime, currentWeights, 1.0f - weight);
    if (next >= 0) SampleState(next, nextTime, nextWeights, weight);
  }
  // The handover follows sampling, which at full weight has already drawn the next state alone.
  // Its time carries over, so the new current state goes on from where it is instead of
  // restarting.
  if (next >= 0 && fadeElapsed >= fadeDuration) {
    current = next;
    currentTime = nextTime;
    next = -1;
    std::swap(currentWeights, nextWeights);
  }

  if (posed) WriteBones();
  DeliverRootMotion();
}

void Animator::WriteBones() {
  for (std::size_t i = 0; i < bones.size(); ++i) {
    SceneObject* bone = bones[i].object.Get();
    // The bone's object may have gone since Bind; its slot stays, because removing it would shift
    // the indices the track tables hold.
    if (bone == nullptr) continue;
    // Rotation and position are checked separately: a bone with only a rotation track keeps the
    // local position that other code gave it.
    if (pose.RotationWeight(i) > 0.0f) bone->SetLocalRotation(pose.Rotation(i, bones[i].restRotation));
    if (pose.PositionWeight(i) > 0.0f) bone->SetLocalPosition(pose.Position(i, bones[i].restPosition));
  }
}

void Animator::DeliverRootMotion() {
  SceneObject& self = Object();
  // Scaled in the object's own frame first, then turned into world space: a step of 0.1 forward on
  // a model scaled by 2 becomes 0.2 along its facing. The facing is the one before this update's
  // turn.
  deltaPosition = self.Rotation() * (pose.RootDeltaPosition() * self.LossyScale());
  deltaRotation = Euler(0.0f, pose.RootDeltaYaw(), 0.0f);
  // A receiver takes over entirely: the object is not moved here, even with applyRootMotion on.
  if (RootMotionReceiver* target = receiver.Get(self)) {
    target->OnAnimatorMove(deltaPosition, deltaRotation);
    return;
  }
  if (!applyRootMotion) return;
  // The turn multiplies from the left, which makes it a turn about world up even for a tilted
  // object. Normalising keeps rounding errors from building up over many updates.
  self.SetPose(self.Position() + deltaPosition, glm::normalize(deltaRotation * self.Rotation()));
}

}  // namespace tumble
