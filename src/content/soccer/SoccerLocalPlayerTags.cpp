#include "content/soccer/SoccerLocalPlayerTags.h"

#include "content/chickmatch/GamePlayInterface.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/ContollerContoller.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/ui/POITracker.h"

#include "engine/Engine.h"
#include "engine/RequiredReferences.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "widgets/Canvas.h"
#include "widgets/RectTransform.h"

namespace tumble {

void SoccerLocalPlayerTags::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerLocalPlayerTags", {{"Manager", Manager}, {"Tracker", Tracker}})) return;
  stateChanges.Set<&SoccerLocalPlayerTags::OnStateChanged>(*Manager, &LevelManager::GameStateChanged, *this);
}

void SoccerLocalPlayerTags::OnStateChanged(GameState state) {
  POITracker* tracker = Tracker.Get();
  const LevelManagerSoccerMode* manager = Manager.Get();
  if (tracker == nullptr || manager == nullptr) return;
  const auto& controls = manager->LocalPlayerControls();
  // One player alone needs no tag: the camera rides them as it always has.
  if (state == GameState::GamePlay && controls.size() > 1) {
    for (const Ref<ContollerContoller>& control : controls) {
      // Linked at the kick-off that GamePlay starts with, and kept linked between kick-offs.
      const CharacterThirdPerson* character = control ? control->LinkedCharacter() : nullptr;
      if (character != nullptr) tracker->StartTracking(*control, character->DisplayName);
    }
  } else if (state == GameState::End) {
    tracker->StopTrackingAll();
  }
}

SoccerLocalPlayerTags& BuildSoccerLocalPlayerTags(Scene& scene, LevelManagerSoccerMode& manager) {
  // As the chick match's tags: a canvas under the rest that scales with the screen's height as the pitch
  // does, so a tag keeps its place over a head in any window.
  SceneObject& root = scene.CreateObject("LocalPlayerTags");
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = -1;
  canvas.SetMatchWidthOrHeight(1.0f);
  root.AddComponent<RectTransform>();
  auto& tracker = root.AddComponent<POITracker>();
  tracker.POIPrefab = scene.GetEngine().GetResources().Load(kNameTagTemplatePath);
  auto& tags = root.AddComponent<SoccerLocalPlayerTags>();
  tags.Manager = &manager;
  tags.Tracker = &tracker;
  return tags;
}

}  // namespace tumble
