#include "content/chickmatch/RosterColours.h"

#include "content/characters/HumanoidRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/LevelManager.h"

#include "engine/SceneObject.h"

#include <array>
#include <cstddef>

namespace tumble {

namespace {

// Linear RGB. Orange, sky blue, bluish green, blue, reddish purple, white, charcoal and teal: apart in hue
// and lightness, so no two merge under the common colour-vision deficiencies.
constexpr std::array<glm::vec3, 8> kPalette{{
    {0.79f, 0.34f, 0.0f},
    {0.09f, 0.47f, 0.81f},
    {0.0f, 0.35f, 0.17f},
    {0.0f, 0.17f, 0.45f},
    {0.60f, 0.19f, 0.39f},
    {0.90f, 0.90f, 0.90f},
    {0.05f, 0.05f, 0.06f},
    {0.03f, 0.45f, 0.45f},
}};

}  // namespace

glm::vec3 RosterColour(std::size_t index) { return kPalette[index % kPalette.size()]; }

void RosterColours::OnLateTick() {
  const LevelManager* manager = Manager.Get();
  if (manager == nullptr || manager->AllCharactersAndControllers().empty()) return;
  std::size_t index = 0;
  for (const auto& [character, control] : manager->AllCharactersAndControllers()) {
    const CharacterThirdPerson* who = character.Get();
    HumanoidRig* rig = who != nullptr ? who->Object().GetComponentInParent<HumanoidRig>() : nullptr;
    if (rig != nullptr) rig->SetColour(RosterColour(index));
    ++index;
  }
  SetEnabled(false);
}

}  // namespace tumble
