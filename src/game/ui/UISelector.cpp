/*
 * Keeps a selected index and puts the matching sprite into an image. The two Navigate methods move
 * the index one step, raise SelectionChanged only when that step was taken, then refresh the
 * picture through LoadCurrentSelectedSprite, as StartSelection does.
 */
#include "game/ui/UISelector.h"

#include "engine/Log.h"

#include <cstddef>

namespace tumble {

void UISelector::StartSelection(std::int32_t initialSelection) {
  currentSelection = initialSelection;
  LoadCurrentSelectedSprite();
}

void UISelector::AddSprite(const Sprite& sprite) { sprites.push_back(sprite); }

void UISelector::NavigateLeft() {
  // Widened so that a start at the lowest int steps without overflowing.
  const std::int64_t next = static_cast<std::int64_t>(currentSelection) - 1;
  if (next < 0) {
    currentSelection = 0;
  } else {
    currentSelection = static_cast<std::int32_t>(next);
    // Raised before the picture changes, so a handler that reads CurrentSelection gets the new
    // index while the image still holds the old sprite.
    SelectionChanged.Raise(currentSelection);
  }
  LoadCurrentSelectedSprite();
}

void UISelector::NavigateRight() {
  const std::int64_t next = static_cast<std::int64_t>(currentSelection) + 1;
  const auto count = static_cast<std::int64_t>(sprites.size());
  if (next < count) {
    currentSelection = static_cast<std::int32_t>(next);
    SelectionChanged.Raise(currentSelection);
  } else {
    // With 3 sprites and index 2, next is 3 and the index stays 2.
    currentSelection = static_cast<std::int32_t>(count - 1);
  }
  LoadCurrentSelectedSprite();
}

void UISelector::LoadCurrentSelectedSprite() {
  if (currentSelection < 0 || static_cast<std::size_t>(currentSelection) >= sprites.size()) return;
  Image* holder = selectedImageHolder.Get();
  if (holder == nullptr) {
    Log::Warning("Selector '{}' has no image to show its picture in", Object().Name());
    return;
  }
  holder->sprite = sprites[static_cast<std::size_t>(currentSelection)];
}

}  // namespace tumble
