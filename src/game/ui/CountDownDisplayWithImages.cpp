/*
 * Runs the picture countdown from a routine that reads the manager's timer once a frame and starts
 * a fade sequence at each threshold, while the finger hint plays independently of the timer.
 * Creation has to come before the first synchronisation, because it makes the pictures transparent
 * and stores the position the hint starts from. The optional sequence handles are the shared
 * state: for steps 2 and 1, an empty handle is the signal to build.
 */
#include "game/ui/CountDownDisplayWithImages.h"

#include "game/match/LevelManager.h"
#include "game/ui/FingerHint.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "tween/TweenSystem.h"
#include "widgets/Graphic.h"
#include "widgets/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <utility>

namespace tumble {

namespace {

// Jumps a step to its end, where both its pictures have alpha 0, so a numeral cut short does not
// stay half visible. An empty handle is skipped.
void CompleteAndKill(std::optional<SequenceHandle>& sequence) {
  if (sequence) sequence->Kill(true);
}

}  // namespace

void CountDownDisplayWithImages::OnCreation() {
  for (const Ref<Graphic>* part : {&BG3, &BG2, &BG1, &N3, &N2, &N1}) {
    if (Graphic* graphic = part->Get()) graphic->colour = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  }
  // Read before any hint moves the area; a later reading could take a dragged position as the
  // start. Without the area it stays zero.
  if (const RectTransform* control = controlContainer.Get()) {
    controlInitialPosition = glm::vec3(control->anchoredPosition, 0.0f);
  }

  const std::array<std::pair<const char*, bool>, 10> parts{{
      {"BG3", static_cast<bool>(BG3)},
      {"N3", static_cast<bool>(N3)},
      {"BG2", static_cast<bool>(BG2)},
      {"N2", static_cast<bool>(N2)},
      {"BG1", static_cast<bool>(BG1)},
      {"N1", static_cast<bool>(N1)},
      {"fingerImage", static_cast<bool>(fingerImage)},
      {"touchedImage", static_cast<bool>(touchedImage)},
      {"controlContainer", static_cast<bool>(controlContainer)},
      {"fingerContainer", static_cast<bool>(fingerContainer)},
  }};
  for (const auto& [name, present] : parts) {
    if (!present) Log::Warning("Countdown display '{}' has no {}; that part will not show", Object().Name(), name);
  }
}

void CountDownDisplayWithImages::OnEnable() { tweenSystem = TweenSystem::Of(GetEngine()); }

void CountDownDisplayWithImages::OnDestroy() {
  if (SyncTimer) StopRoutine(SyncTimer);
  // The base class keeps a private SyncTimer of its own, separate from this one, so each class
  // stops its own routine.
  CountDownDisplay::OnDestroy();
}

void CountDownDisplayWithImages::SyncWithTimer(const LevelManager& manager) {
  if (SyncTimer) StopRoutine(SyncTimer);
  SyncTimer = StartRoutine(FollowWithNumerals(Ref<const LevelManager>(manager)));
  PlayFingerHint();
}

Routine CountDownDisplayWithImages::FollowWithNumerals(Ref<const LevelManager> manager) {
  SetSequence(sequence3, BG3, N3);
  const LevelManager* source = manager.Get();
  // A reading below 0, a NaN or a manager that has gone ends the loop. Step 3 is already built by
  // then, whatever the timer reads.
  while (source != nullptr && source->Timer() >= 0.0f) {
    co_await NextFrame{};
    source = manager.Get();
    if (source == nullptr) break;
    const float time = source->Timer();
    // A timer that drops from 2.5 to 0.8 in one frame passes both tests: step 2 is built, then
    // completed at once to make way for step 1.
    if (!sequence2 && time <= 2.0f) {
      CompleteAndKill(sequence3);
      SetSequence(sequence2, BG2, N2);
    }
    if (!sequence1 && time <= 1.0f) {
      CompleteAndKill(sequence2);
      SetSequence(sequence1, BG1, N1);
    }
  }
  CompleteAndKill(sequence1);
  SyncTimer = {};
}

void CountDownDisplayWithImages::SetSequence(std::optional<SequenceHandle>& field, const Ref<Graphic>& bg,
                                             const Ref<Graphic>& n) {
  TweenSystem* tweens = Tweens();
  // The field is left as it was, so an unbuilt step 2 or 1 is tried again on the next frame.
  if (tweens == nullptr) return;
  SequenceHandle sequence = tweens->Sequence();
  sequence.Append(finger_hint::FadeTo(*tweens, bg, 1.0f, 0.2f))
      .Append(finger_hint::FadeTo(*tweens, n, 1.0f, 0.3f))
      .Append(finger_hint::FadeTo(*tweens, bg, 0.0f, 0.3f))
      .Append(finger_hint::FadeTo(*tweens, n, 0.0f, 0.2f))
      .LinkTo(Object());
  field = sequence;
}

void CountDownDisplayWithImages::PlayFingerHint() {
  TweenSystem* tweens = Tweens();
  if (tweens == nullptr) return;
  finger_hint::Build(*tweens, {fingerImage, touchedImage, controlContainer, fingerContainer},
                     glm::vec2(controlInitialPosition))
      .LinkTo(Object());
}

TweenSystem* CountDownDisplayWithImages::Tweens() {
  TweenSystem* tweens = tweenSystem.Get();
  // The routine can ask on every frame while a step is unbuilt; the flag keeps that to one log
  // line.
  if (tweens == nullptr && !warnedNoTweens) {
    Log::Warning("Countdown display '{}' finds no tween system; its pictures will not move", Object().Name());
    warnedNoTweens = true;
  }
  return tweens;
}

}  // namespace tumble
