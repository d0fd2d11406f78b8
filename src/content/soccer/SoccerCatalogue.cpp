/*
 * Puts the unlock conditions and the catalogue that points to them on one scene object. The
 * character and ball designs supply names and physics, while the local condition arrays say how
 * each item is earned. A design's place in its list decides both its id and its condition, so
 * reordering the designs also changes which item each condition guards.
 */
#include "content/soccer/SoccerCatalogue.h"

#include "content/soccer/SoccerArt.h"
#include "content/soccer/SoccerBalls.h"
#include "content/soccer/SoccerCharacters.h"
#include "content/ui/UiArt.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/UnlockConditionAlwaysTrue.h"
#include "game/soccer/UnlockConditionFutureUpdate.h"
#include "game/soccer/UnlockConditionPlayDays.h"
#include "game/soccer/UnlockConditionWatchAd.h"
#include "game/soccer/UnlockConditionWinGames.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <cstdint>
#include <string>

namespace tumble {

namespace {

// Characters take ids from 0 up by index, so at most ten fit before they run into the balls.
constexpr std::int32_t kFirstBallId = 10;

}  // namespace

SoccerModeData& BuildSoccerCatalogue(Scene& scene, RenderSystem* render) {
  SceneObject& object = scene.CreateObject("Catalogue");
  auto& free = object.AddComponent<UnlockConditionAlwaysTrue>();
  auto& oneDay = object.AddComponent<UnlockConditionPlayDays>();
  oneDay.days = 1;
  auto& twoDays = object.AddComponent<UnlockConditionPlayDays>();
  twoDays.days = 2;
  auto& threeWins = object.AddComponent<UnlockConditionWinGames>();
  threeWins.winCount = 3;
  auto& fiveWins = object.AddComponent<UnlockConditionWinGames>();
  fiveWins.winCount = 5;
  auto& later = object.AddComponent<UnlockConditionFutureUpdate>();
  // A video unlocks the one item whose id it names.
  const auto video = [&object](std::int32_t id) -> UnlockCondition* {
    // Each call adds another component. The id is stored as text: video(4) links "4", and the call
    // for the second ball links "11".
    auto& condition = object.AddComponent<UnlockConditionWatchAd>();
    condition.LinkedID = std::to_string(id);
    return &condition;
  };

  auto& catalogue = object.AddComponent<SoccerModeData>();
  const auto characters = SoccerCharacterDesigns();
  // Matched to the designs by index, which is also the id, so video(4) must stay at index 4. If it
  // moves, its argument has to change with it.
  UnlockCondition* const characterConditions[] = {&free, &free, &oneDay, &threeWins, video(4), &later};
  static_assert(std::size(characterConditions) == 6);
  // Stops at the shorter of the two lists, so a design added without a condition gets no entry and
  // the array is never read past its end.
  for (std::size_t i = 0; i < characters.size() && i < std::size(characterConditions); ++i) {
    const SoccerCharacterDesign& design = characters[i];
    catalogue.AvailableCharacters.emplace_back(SoccerModeData::CharacterData::Definition{
        .id = static_cast<std::int32_t>(i),
        .thumbnail = UiSprite(render, SoccerCharacterArtName(design.name)),
        .prefabPath = SoccerCharacterPath(design.name),
        .unlockCondition = characterConditions[i],
    });
  }
  const auto balls = SoccerBallDesigns();
  UnlockCondition* const ballConditions[] = {&free, video(kFirstBallId + 1), &twoDays, &fiveWins};
  for (std::size_t i = 0; i < balls.size() && i < std::size(ballConditions); ++i) {
    const SoccerBallDesign& design = balls[i];
    // The last ball, at index 3, gets id 10 + 3 = 13 and the five-win condition.
    catalogue.AvailalbleBalls.emplace_back(SoccerModeData::BallData::Definition{
        .id = kFirstBallId + static_cast<std::int32_t>(i),
        .thumbnail = UiSprite(render, SoccerBallArtName(design.name)),
        .unlockCondition = ballConditions[i],
        .mass = design.mass,
        .drag = design.drag,
        .angularDrag = design.angularDrag,
        .prefabPath = SoccerBallPath(design.name),
    });
  }
  return catalogue;
}

}  // namespace tumble
