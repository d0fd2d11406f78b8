/*
 * Repaints a row of cells and a full icon whenever the linked manager reports new chick counts.
 * Creation sets the empty look, linking subscribes the handler, and the handler picks one
 * character's entry from the table and draws from that alone.
 */
#include "game/ui/GuageView.h"

#include "game/characters/CharacterThirdPerson.h"

#include "engine/SceneObject.h"
#include "widgets/Image.h"

#include <cstddef>
#include <cstdint>

namespace tumble {

void GuageView::OnCreation() {
  for (const Ref<Image>& cell : BGs) {
    if (Image* image = cell.Get()) image->colour = kEmptyColour;
  }
  if (Image* icon = BullIcon.Get()) icon->Object().SetActive(false);
}

void GuageView::LinkPlayer(LevelManager& levelManager) {
  linked.Set<&GuageView::OnChickCounterChanged>(levelManager, &LevelManager::ChickCounterChanged, *this);
}

void GuageView::UnlinkPlayer(LevelManager& levelManager) {
  if (linked.Get() == &levelManager) linked.Reset();
}

void GuageView::OnChickCounterChanged(const LevelManager::CharacterCounters& table) {
  // An empty or expired reference gives null here, which selects the first IsPlayer entry instead.
  const CharacterThirdPerson* followed = Character.Get();
  for (const auto& [who, count] : table) {
    const CharacterThirdPerson* character = who.Get();
    if (character == nullptr || (followed != nullptr ? character != followed : !character->IsPlayer)) continue;
    const auto cells = static_cast<std::int64_t>(BGs.size());
    for (std::int64_t i = 0; i < cells; ++i) {
      if (Image* image = BGs[static_cast<std::size_t>(i)].Get()) {
        // With 5 cells and a count of 3, cells 0 to 2 light up and the icon stays hidden; a count
        // of 5 or more shows it.
        image->colour = i < count ? TurnedOnColor : kEmptyColour;
      }
    }
    if (Image* icon = BullIcon.Get()) icon->Object().SetActive(count >= cells);
    return;
  }
}

}  // namespace tumble
