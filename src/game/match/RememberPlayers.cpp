#include "game/match/RememberPlayers.h"

#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"

#include "puppet/Muscle.h"
#include "puppet/Puppet.h"

namespace tumble {

namespace {

constexpr int kMostTests = 5;

}  // namespace

void RememberPlayers::OnContactBegin(const Contact& contact) {
  const SceneObject* touched = contact.otherObject;
  if (touched == nullptr || !touched->CompareTag("Player")) return;
  // Each muscle of a puppet knows its parent muscle; the root muscle has none. A touch is credited only
  // within five tests of the root.
  const Muscle* muscle = touched->GetComponent<Muscle>();
  const CharacterRig* rig = CharacterRig::Of(*touched);
  const Puppet* puppet = rig != nullptr ? rig->GetPuppet() : nullptr;
  if (muscle == nullptr || puppet == nullptr) return;
  for (int test = 0; test < kMostTests; ++test) {
    const int parent = muscle->ParentIndex();
    if (parent < 0) {
      if (CharacterThirdPerson* character = rig->Character()) {
        lastTouched = character;
        Touched.Raise(*character);
      }
      return;
    }
    const auto muscles = puppet->Muscles();
    if (static_cast<std::size_t>(parent) >= muscles.size()) return;
    muscle = muscles[static_cast<std::size_t>(parent)];
  }
}

}  // namespace tumble
