#pragma once

#include "game/match/LevelManager.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Subscription.h"

#include <glm/vec4.hpp>

#include <vector>

namespace tumble {

class Image;

/// The human player's chick gauge: one cell per chick held, coloured `TurnedOnColor` while filled and
/// white while empty, and the bull icon while the gauge is full. With one cell per chick up to the bull
/// threshold, the icon shows exactly while the human player owns the bull. With several local players each
/// has a gauge of their own, which follows `Character`.
class GuageView : public Component {
public:
  /// The cells, first to last.
  std::vector<Ref<Image>> BGs;
  /// RGBA 0..1 of a filled cell.
  glm::vec4 TurnedOnColor{1.0f};
  /// Shown while the human player's count reaches the number of cells.
  Ref<Image> BullIcon;
  /// The character followed; empty: the first human player's (IsPlayer) in the table.
  Ref<CharacterThirdPerson> Character;

  /// RGBA 0..1 of an empty cell.
  static constexpr glm::vec4 kEmptyColour{1.0f};

  /// Listens to `levelManager`'s chick counter changes (leaving a manager linked before); nothing is
  /// drawn until the first change.
  void LinkPlayer(LevelManager& levelManager);
  /// Stops listening; the gauge keeps what it shows. Nothing happens for a manager not linked.
  void UnlinkPlayer(LevelManager& levelManager);

protected:
  /// Empties every cell and hides the icon.
  void OnCreation() override;

private:
  void OnChickCounterChanged(const LevelManager::CharacterCounters& table);

  Subscription<LevelManager, const LevelManager::CharacterCounters&> linked;
};

}  // namespace tumble
