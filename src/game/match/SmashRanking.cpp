#include "game/match/SmashRanking.h"

#include "game/characters/CharacterThirdPerson.h"

namespace tumble {

void RankByCount(const LevelManager::CharacterCounters& table, SmashRanking& out) {
  out.clear();
  for (const auto& [who, count] : table) {
    const CharacterThirdPerson* character = who.Get();
    if (character == nullptr) continue;  // gone from the scene: no row to show
    // An insertion sort: stable, in place, and quick for a roster's handful of characters.
    out.emplace_back(character, count);
    for (std::size_t i = out.size() - 1; i > 0 && out[i - 1].second < out[i].second; --i) std::swap(out[i - 1], out[i]);
  }
}

}  // namespace tumble
