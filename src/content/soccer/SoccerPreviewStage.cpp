/*
 * Makes the stage object's active state follow this component's enabling and disabling; an empty
 * reference is skipped.
 */
#include "content/soccer/SoccerPreviewStage.h"

#include "engine/SceneObject.h"

namespace tumble {

void SoccerPreviewStage::OnEnable() {
  if (SceneObject* stage = Stage.Get()) stage->SetActive(true);
}

void SoccerPreviewStage::OnDisable() {
  if (SceneObject* stage = Stage.Get()) stage->SetActive(false);
}

}  // namespace tumble
