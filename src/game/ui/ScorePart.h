#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string_view>

namespace tumble {

class Image;
class TextLabel;

/// One row of a leaderboard: rank, name, smash points and the highlight of the human player's row. The
/// live leaderboard and the result panel fill their rows through SetName.
class ScorePart : public Component {
public:
  /// Row background; its colour carries the highlight.
  Ref<Image> BGImage;
  /// Rank number, from 1.
  Ref<TextLabel> Rank;
  /// The character's display name.
  Ref<TextLabel> NameDisplay;
  /// Smash points, at least two digits.
  Ref<TextLabel> Score;
  /// Optional marker, enabled only on the human player's row.
  Ref<Image> MeImage;

  /// Background opacity of the human player's row.
  static constexpr float kPlayerRowAlpha = 220.0f / 255.0f;
  /// Background opacity of every other row.
  static constexpr float kOtherRowAlpha = 150.0f / 255.0f;

  /// Fills the row: `rank` in plain decimal, `nameToDisplay`, `counter` with at least two digits ("07"),
  /// and a black background at the player's or the others' opacity. Unset labels are skipped.
  void SetName(std::int32_t rank, std::string_view nameToDisplay, std::int32_t counter, bool isPlayer);

protected:
  /// Reports the fields the designer left unset (MeImage may be).
  void OnCreation() override;
};

}  // namespace tumble
