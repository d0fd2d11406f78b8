#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "widgets/Image.h"

#include <cstdint>
#include <vector>

namespace tumble {

/// A left/right chooser among pictures, stepped by on-screen controls. Stepping left stops at 0 and
/// stepping right at the last picture; otherwise an index outside the pictures (given to StartSelection)
/// is kept and stepped as it is, and shows nothing new.
class UISelector : public Component {
public:
  /// Shows the selected picture.
  Ref<Image> selectedImageHolder;
  /// The pictures to choose from, in order; filled by the scene or by AddSprite.
  std::vector<Sprite> sprites;
  /// Raised with the new index after a step that moved the selection.
  Event<int> SelectionChanged;

  /// Index into `sprites`; may lie outside it after StartSelection or with no pictures.
  std::int32_t CurrentSelection() const { return currentSelection; }

  /// Selects `initialSelection` and shows its picture when there is one; raises nothing.
  void StartSelection(std::int32_t initialSelection);
  /// Appends a picture; shows nothing by itself.
  void AddSprite(const Sprite& sprite);
  /// One index to the left, raised and shown; from index 0 (or below) the selection becomes 0 and nothing
  /// is raised.
  void NavigateLeft();
  /// One index to the right, raised and shown; from the last picture (or beyond) the selection becomes
  /// the last index (-1 with no pictures) and nothing is raised.
  void NavigateRight();

private:
  /// Puts the selected picture into `selectedImageHolder`; an index outside `sprites` changes nothing.
  void LoadCurrentSelectedSprite();

  std::int32_t currentSelection = 0;
};

}  // namespace tumble
