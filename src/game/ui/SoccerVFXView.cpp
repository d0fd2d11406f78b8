/*
 * Reacts to three match events while tracking is on: either side's goal shows that side's banner
 * and score and starts its looping blink or one-off shake, and the return to the waiting state
 * clears the panel. Each side has one sequence slot, whose old animation is completed before a new
 * one starts. The tween system is looked up when the view is enabled; without it the banners still
 * appear, but do not move.
 */
#include "game/ui/SoccerVFXView.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/fx/FXManager.h"
#include "game/match/RememberPlayers.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "tween/TweenSystem.h"
#include "widgets/Image.h"
#include "widgets/RectTransform.h"
#include "widgets/TextLabel.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace tumble {

namespace {

template <class T>
void Show(const Ref<T>& widget, bool shown) {
  if (T* component = widget.Get()) component->Object().SetActive(shown);
}

// Completing first leaves the animated value at its end state instead of somewhere midway; the
// emptied slot then tells callers that nothing runs.
void CompleteAndKill(std::optional<SequenceHandle>& sequence) {
  if (sequence) sequence->Kill(true);
  sequence.reset();
}

}  // namespace

void SoccerVFXView::OnCreation() { HideBannersAndName(); }

void SoccerVFXView::OnEnable() { tweens = TweenSystem::Of(GetEngine()); }

void SoccerVFXView::StartTracking(LevelManagerSoccerMode& levelManager) {
  stateChanges.Set<&SoccerVFXView::LevelManager_GamePlayStatechanged>(
      levelManager, &LevelManagerSoccerMode::GamePlayStateChanged, *this);
  myGoals.Set<&SoccerVFXView::LevelManager_MyScoreChanged>(levelManager, &LevelManagerSoccerMode::MyScoreChanged,
                                                            *this);
  theirGoals.Set<&SoccerVFXView::LevelManager_TheirScoreChanged>(
      levelManager, &LevelManagerSoccerMode::TheirScoreChanged, *this);
  levelManagerSoccerMode = &levelManager;
}

// The argument is ignored: whatever is tracked is dropped. The subscriptions go first, then the
// panel is cleared.
void SoccerVFXView::StopTracking(LevelManagerSoccerMode& /*levelManager*/) {
  stateChanges.Reset();
  myGoals.Reset();
  theirGoals.Reset();
  levelManagerSoccerMode = {};
  StopAllUIs();
}

void SoccerVFXView::HideBannersAndName() {
  Show(Positive, false);
  Show(Negative, false);
  Show(NameField, false);
}

void SoccerVFXView::StopAllUIs() {
  HideBannersAndName();
  if (FXManager* effects = FXManager::Instance()) effects->HidesUIFireworks();
  CompleteAndKill(negativeSequence);
  CompleteAndKill(positiveSequence);
}

void SoccerVFXView::LevelManager_GamePlayStatechanged(GameplayState state) {
  // Other states leave the banners alone, so a goal's feedback lasts until the next reset.
  if (state != GameplayState::Waiting) return;
  HideBannersAndName();
  StopAllUIs();
}

void SoccerVFXView::LevelManager_MyScoreChanged(SceneObject& soccerBall, std::int32_t score) {
  Show(Positive, true);
  Write(MyScore.Get(), score);
  Image* banner = Positive.Get();
  // Full opacity is where the blink begins, and what the banner keeps when there is no tween
  // system.
  if (banner != nullptr) banner->colour = glm::vec4(1.0f);
  if (TweenSystem* system = tweens.Get(); system != nullptr && banner != nullptr) {
    CompleteAndKill(positiveSequence);
    // The tween callbacks outlive this call, so they hold a Ref and look the banner up each time;
    // one that has gone reads as 0 and is not written.
    const auto fade = [system, target = Ref<Image>(banner)](float alpha) {
      return system->To(
          [target] {
            const Image* live = target.Get();
            return live != nullptr ? live->Alpha() : 0.0f;
          },
          [target](float value) {
            if (Image* live = target.Get()) live->SetAlpha(value);
          },
          alpha, kBlinkFade);
    };
    // The cycle begins and ends at full opacity, so the endless repeats join without a jump.
    SequenceHandle blink = system->Sequence();
    blink.AppendInterval(kBlinkShown)
        .Append(fade(0.0f))
        .AppendInterval(kBlinkHidden)
        .Append(fade(1.0f))
        .SetLoops(-1)
        .LinkTo(banner->Object());
    positiveSequence = blink;
  }
  ShowScorer(soccerBall);
  if (FXManager* effects = FXManager::Instance()) effects->ShowsUIFireworks();
}

void SoccerVFXView::LevelManager_TheirScoreChanged(SceneObject& /*soccerBall*/, std::int32_t score) {
  Show(Negative, true);
  Write(TheirScore.Get(), score);
  Image* banner = Negative.Get();
  TweenSystem* system = tweens.Get();
  if (system == nullptr || banner == nullptr) return;
  // Has to come before the new shake is built. A shake returns to the position it started from, so
  // a second goal within the 2 seconds would otherwise take a displaced banner as its resting
  // place.
  CompleteAndKill(negativeSequence);
  const Ref<RectTransform> box(banner->Object().GetComponent<RectTransform>());
  if (!box) return;
  // The shake of the banner's interface position, which fades out and ends where it began.
  SequenceHandle shake = system->Sequence();
  // The shake works on three components while the anchored position has two: z is added as 0, gets
  // no strength, and is dropped again on writing.
  shake
      .Append(system->Shake(
          [box] {
            const RectTransform* live = box.Get();
            return live != nullptr ? glm::vec3(live->anchoredPosition, 0.0f) : glm::vec3(0.0f);
          },
          [box](const glm::vec3& value) {
            if (RectTransform* live = box.Get()) live->anchoredPosition = glm::vec2(value);
          },
          kShakeSeconds, glm::vec3(kShakeStrength, kShakeStrength, 0.0f), kShakeVibrato, kShakeRandomness))
      .LinkTo(banner->Object());
  negativeSequence = shake;
}

void SoccerVFXView::ShowScorer(const SceneObject& soccerBall) {
  TextLabel* name = NameField.Get();
  if (name == nullptr) return;
  const auto* memory = soccerBall.GetComponent<RememberPlayers>();
  // The scorer is whoever the ball remembers as its last toucher; a ball without that memory, or
  // one nobody has touched, leads to the hidden, emptied name below.
  const CharacterThirdPerson* scorer = memory != nullptr ? memory->LastTouched() : nullptr;
  if (scorer != nullptr) {
    name->SetText(scorer->DisplayName);
    name->Object().SetActive(true);
  } else {
    name->SetText("");
    name->Object().SetActive(false);
  }
}

void SoccerVFXView::Write(TextLabel* label, std::int32_t score) {
  if (label == nullptr) return;
  const auto written = fmt::format_to_n(digits.data(), digits.size(), "{}", score);
  // format_to_n reports the length the full text would need, not what it wrote, so it is capped at
  // the buffer. The longest 32-bit value, -2147483648, takes 11 of the 16 characters.
  label->SetText(std::string_view(digits.data(), std::min(written.size, digits.size())));
}

}  // namespace tumble
