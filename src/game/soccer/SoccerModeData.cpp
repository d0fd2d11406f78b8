/*
 * Builds catalogue entries from their definitions and finds them by id, with one template serving
 * both characters and balls. Creating the component registers it as the shared instance.
 */
#include "game/soccer/SoccerModeData.h"

#include "game/soccer/UnlockCondition.h"

#include <cassert>

namespace tumble {

namespace {

// With duplicate ids the earliest entry wins. An id no entry has, such as the -1 the save data
// gives when nothing was chosen, yields the front entry, so the list must not be empty. The
// reference points into the vector and lasts only until that vector changes.
template <class Entry>
const Entry& FirstWithId(const std::vector<Entry>& entries, std::int32_t id) {
  assert(!entries.empty() && "a catalogue list needs at least one entry");
  for (const Entry& entry : entries) {
    if (entry.ID() == id) return entry;
  }
  return entries.front();
}

}  // namespace

SoccerModeData::BallData::BallData(const Definition& definition)
    : id(definition.id), thumbnail(definition.thumbnail), unlockCondition(definition.unlockCondition),
      mass(definition.mass), drag(definition.drag), angularDrag(definition.angularDrag),
      prefabPath(definition.prefabPath) {}

UnlockCondition* SoccerModeData::BallData::Condition() const { return unlockCondition.Get(); }

SoccerModeData::CharacterData::CharacterData(const Definition& definition)
    : id(definition.id), thumbnail(definition.thumbnail), prefabPath(definition.prefabPath),
      unlockCondition(definition.unlockCondition) {}

UnlockCondition* SoccerModeData::CharacterData::Condition() const { return unlockCondition.Get(); }

void SoccerModeData::OnCreation() { instance.Set(*this); }

const SoccerModeData::CharacterData& SoccerModeData::FindCharacterData(std::int32_t id) const {
  return FirstWithId(AvailableCharacters, id);
}

const SoccerModeData::BallData& SoccerModeData::FindBallData(std::int32_t id) const {
  return FirstWithId(AvailalbleBalls, id);
}

}  // namespace tumble
