/*
 * Turns a pointer press and release into the start of the match, remembering between frames
 * whether the press began inside the area.
 */
#include "content/chickmatch/StartControl.h"

#include "game/match/LevelManager.h"

#include "engine/Input.h"

namespace tumble {

glm::vec2 StartControl::Centre() const { return 0.5f * (areaMin + areaMax) * glm::vec2(GetInput().ScreenSize()); }

bool StartControl::Inside(glm::vec2 pixels) const {
  const glm::vec2 at = pixels / glm::vec2(GetInput().ScreenSize());
  return at.x >= areaMin.x && at.x <= areaMax.x && at.y >= areaMin.y && at.y <= areaMax.y;
}

void StartControl::OnFrameTick() {
  const Input& input = GetInput();
  // Handled before the release, so a press and release seen in the same frame still count as a
  // tap.
  if (input.PointerDown()) pressedInside = Inside(input.PointerPosition());
  if (!input.PointerUp()) return;
  const bool tapped = pressedInside && Inside(input.PointerPosition());
  pressedInside = false;
  LevelManager* manager = Manager.Get();
  if (!tapped || manager == nullptr) return;
  manager->PlayGame();
  SetEnabled(false);  // one match per scene load
}

}  // namespace tumble
