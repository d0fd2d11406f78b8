#pragma once

#include "game/match/LevelManager.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tumble {

class CharacterThirdPerson;

/// A ranking of characters by a counter, best first.
using SmashRanking = std::vector<std::pair<const CharacterThirdPerson*, std::int32_t>>;

/// Fills `out` with the characters of `table` still in the scene, highest count first. Equal counts keep
/// the table's order (the roster's), so a tie ranks the earlier character higher. Allocates nothing once
/// `out` has room for the table.
void RankByCount(const LevelManager::CharacterCounters& table, SmashRanking& out);

}  // namespace tumble
