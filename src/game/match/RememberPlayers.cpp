#include "game/match/RememberPlayers.h"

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
  // The muscles of a puppet are children of its object, each knowing its parent muscle; the root muscle has
  // none. A touch is credited only within five tests of the root.
  const Muscle* muscle = touched->GetComponent<Muscle>();
  if (muscle == nullptr) return;
  const SceneObject* puppetObject = touched->Parent();
  const Puppet* puppet = puppetObject != nullptr ? puppetObject->GetComponent<Puppet>() : nullptr;
  if (puppet == nullptr) return;
  for (int test = 0; test < kMostTests; ++test) {
    const int parent = muscle->ParentIndex();
    if (parent < 0) {
      const SceneObject* rigRoot = puppetObject->Parent();
      const SceneObject* characterObject = rigRoot != nullptr ? rigRoot->Child(2) : nullptr;
      if (characterObject == nullptr) return;
      if (auto* character = characterObject->GetComponent<CharacterThirdPerson>()) lastTouched = character;
      return;
    }
    const auto muscles = puppet->Muscles();
    if (static_cast<std::size_t>(parent) >= muscles.size()) return;
    muscle = muscles[static_cast<std::size_t>(parent)];
  }
}

}  // namespace tumble
