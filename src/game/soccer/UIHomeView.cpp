/*
 * Drives two signals of the soccer home page. The badge is decided once from the catalogue and the
 * save data; the pulse is built anew in OnEnable and killed in OnDisable, with its handle kept in
 * sequence between the two.
 */
#include "game/soccer/UIHomeView.h"

#include "game/soccer/SoccerModeData.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UnlockCondition.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "tween/TweenSystem.h"

#include <cstddef>

namespace tumble {

namespace {

bool IsMet(const UnlockCondition* condition) { return condition != nullptr && condition->IsConditionMet(); }

}  // namespace

int UIHomeView::NewItemCount(const SoccerModeData& catalogue, const SoccerModeSaveData& save) {
  int count = 0;
  // Starts at 1 to skip the default entry. With entries 1 and 2 unlocked and 2 already viewed,
  // this loop adds 1.
  for (std::size_t i = 1; i < catalogue.AvailableCharacters.size(); ++i) {
    const SoccerModeData::CharacterData& entry = catalogue.AvailableCharacters[i];
    if (IsMet(entry.Condition()) && !save.IsCharacterViewed(entry.ID())) ++count;
  }
  for (std::size_t i = 1; i < catalogue.AvailalbleBalls.size(); ++i) {
    const SoccerModeData::BallData& entry = catalogue.AvailalbleBalls[i];
    if (IsMet(entry.Condition()) && !save.IsBallViewed(entry.ID())) ++count;
  }
  return count;
}

void UIHomeView::OnFirstActivation() {
  SceneObject* badge = newIndicator.Get();
  if (badge == nullptr) return;
  const SoccerModeData* catalogue = SoccerModeData::Instance();
  const SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  // Without a catalogue or save data the badge is hidden.
  badge->SetActive(catalogue != nullptr && save != nullptr && NewItemCount(*catalogue, *save) > 0);
}

void UIHomeView::OnEnable() {
  TweenSystem* tweens = TweenSystem::Of(GetEngine());
  SceneObject* button = startButton.Get();
  if (tweens == nullptr || button == nullptr) return;
  SequenceHandle pulse = tweens->Sequence();
  // This short step brings the button back to scale 1 whatever scale it had; one round lasts 0.01
  // + 2 + 2 = 4.01 seconds.
  pulse.Append(tweens->ScaleTo(*button, 1.0f, kPulseReset))
      .Append(tweens->ScaleTo(*button, kPulseScale, kPulseSeconds))
      .Append(tweens->ScaleTo(*button, 1.0f, kPulseSeconds))
      .SetLoops(-1)
      .LinkTo(*button);
  sequence = pulse;
}

void UIHomeView::OnDisable() {
  if (sequence) sequence->Kill(true);
  sequence.reset();
}

}  // namespace tumble
