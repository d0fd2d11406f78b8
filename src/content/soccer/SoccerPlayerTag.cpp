/*
 * Puts one shared tag on a character's own object and on the object of each muscle its puppet has
 * at creation.
 */
#include "content/soccer/SoccerPlayerTag.h"

#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/Constants.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "puppet/Muscle.h"
#include "puppet/Puppet.h"

#include <string>

namespace tumble {

void SoccerPlayerTag::OnCreation() {
  const CharacterRig* rig = CharacterRig::Of(Object());
  const Puppet* puppet = rig != nullptr ? rig->GetPuppet() : nullptr;
  CharacterThirdPerson* character = rig != nullptr ? rig->Character() : nullptr;
  // An empty muscle list counts as failure too: tagging the character alone would leave touches by
  // its limbs uncredited, so nothing is tagged.
  if (puppet == nullptr || character == nullptr || puppet->Muscles().empty()) {
    Log::Error("SoccerPlayerTag on '{}': no rig with a character and a built puppet to tag", Object().Name());
    return;
  }
  const std::string tag(Constants::TagPlayer);
  character->Object().SetTag(tag);
  for (Muscle* muscle : puppet->Muscles()) muscle->Object().SetTag(tag);
}

}  // namespace tumble
