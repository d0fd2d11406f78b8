// The soccer catalogue as the scene fills it: enough characters and balls, each a working template that
// looks and plays unlike the others, every kind of unlock condition in use, and a thumbnail for each.

#include "SoccerWorld.h"

#include "content/soccer/SoccerBalls.h"
#include "content/soccer/SoccerCharacters.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/UnlockConditionAlwaysTrue.h"
#include "game/soccer/UnlockConditionFutureUpdate.h"
#include "game/soccer/UnlockConditionPlayDays.h"
#include "game/soccer/UnlockConditionWatchAd.h"
#include "game/soccer/UnlockConditionWinGames.h"

#include "engine/Resources.h"
#include "physics/SphereCollider.h"
#include "render/Texture.h"

#include <glm/geometric.hpp>

#include <cstdint>
#include <set>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace tumble::test {
namespace {

using SoccerCatalogueTest = SoccerWorld;

/// The kinds of condition guarding `conditions`, by their dynamic type.
std::set<std::type_index> Kinds(const std::vector<UnlockCondition*>& conditions) {
  std::set<std::type_index> kinds;
  for (UnlockCondition* condition : conditions) kinds.insert(typeid(*condition));
  return kinds;
}

/// A hash of every texel of `texture`, for telling two pictures apart.
std::size_t Texels(const Texture& texture) {
  texture.Paint();
  const auto pixels = texture.Pixels();
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}

TEST_F(SoccerCatalogueTest, EveryEntryHasAnIdOfItsOwnAConditionAndAThumbnailOfItsOwn) {
  const SoccerModeData& catalogue = *SoccerModeData::Instance();
  ASSERT_GE(catalogue.AvailableCharacters.size(), 6u);
  ASSERT_GE(catalogue.AvailalbleBalls.size(), 4u);
  std::vector<UnlockCondition*> conditions;
  std::set<std::int32_t> characterIds;
  std::set<std::int32_t> ballIds;
  std::set<std::size_t> pictures;
  const auto check = [&](std::int32_t id, const Sprite& thumbnail, UnlockCondition* condition, std::set<std::int32_t>& ids) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(ids.insert(id).second) << "two entries share an id";
    ASSERT_NE(condition, nullptr);
    conditions.push_back(condition);
    // A video unlocks the item whose id it names, as the reward writes it.
    if (const auto* video = dynamic_cast<UnlockConditionWatchAd*>(condition)) {
      EXPECT_EQ(video->LinkedID, std::to_string(id));
    }
    ASSERT_FALSE(thumbnail.Empty());
    EXPECT_TRUE(pictures.insert(Texels(*thumbnail.texture)).second) << "a thumbnail like another's";
  };
  for (const auto& entry : catalogue.AvailableCharacters) check(entry.ID(), entry.Thumbnail(), entry.Condition(), characterIds);
  for (const auto& entry : catalogue.AvailalbleBalls) check(entry.ID(), entry.Thumbnail(), entry.Condition(), ballIds);
  // One video must not unlock a character and a ball together: the watched key is shared.
  for (const std::int32_t id : characterIds) EXPECT_EQ(ballIds.count(id), 0u) << id;

  const std::set<std::type_index> every{typeid(UnlockConditionAlwaysTrue), typeid(UnlockConditionPlayDays),
                                        typeid(UnlockConditionWinGames), typeid(UnlockConditionWatchAd),
                                        typeid(UnlockConditionFutureUpdate)};
  EXPECT_EQ(Kinds(conditions), every);
  // Entry 0 of each list is the default a first run gets: it must be free.
  EXPECT_TRUE(catalogue.AvailableCharacters.front().Condition()->IsConditionMet());
  EXPECT_TRUE(catalogue.AvailalbleBalls.front().Condition()->IsConditionMet());
}

TEST_F(SoccerCatalogueTest, EveryCharacterIsAFullPuppetCharacterThatLooksLikeNoOther) {
  const SoccerModeData& catalogue = *SoccerModeData::Instance();
  std::set<HumanoidAccessory> accessories;
  std::vector<glm::vec3> colours;
  for (const auto& entry : catalogue.AvailableCharacters) {
    SCOPED_TRACE(entry.PrefabPath());
    const Template* source = engine.GetResources().Load(entry.PrefabPath());
    ASSERT_NE(source, nullptr);
    SceneObject& rig = GetScene().Instantiate(*source, {0.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The rig layout: behaviour, puppet and character under the root, reached through its rig.
    const CharacterRig* parts = CharacterRig::Of(rig);
    ASSERT_NE(parts, nullptr);
    ASSERT_NE(parts->Character(), nullptr);
    EXPECT_NE(parts->Behaviour(), nullptr);
    EXPECT_NE(parts->GetPuppet(), nullptr);
    EXPECT_NE(parts->ModelAnimator(), nullptr);
    EXPECT_EQ(rig.Children().size(), 3u);
    rig.Destroy();
  }
  for (const SoccerCharacterDesign& design : SoccerCharacterDesigns()) {
    SCOPED_TRACE(std::string(design.name));
    EXPECT_NE(design.look.accessory, HumanoidAccessory::None);
    EXPECT_TRUE(accessories.insert(design.look.accessory).second) << "an accessory worn twice";
    for (const glm::vec3& other : colours) EXPECT_GT(glm::length(design.look.colour - other), 0.2f);
    colours.push_back(design.look.colour);
  }
  Step();
}

TEST_F(SoccerCatalogueTest, EveryBallDiffersFromTheOthersInSizeMassDragAndBounce) {
  const auto designs = SoccerBallDesigns();
  ASSERT_GE(designs.size(), 4u);
  for (std::size_t i = 0; i < designs.size(); ++i) {
    for (std::size_t j = i + 1; j < designs.size(); ++j) {
      SCOPED_TRACE(std::string(designs[i].name) + " and " + std::string(designs[j].name));
      EXPECT_NE(designs[i].radius, designs[j].radius);
      EXPECT_NE(designs[i].mass, designs[j].mass);
      EXPECT_NE(designs[i].drag, designs[j].drag);
      EXPECT_NE(designs[i].bounciness, designs[j].bounciness);
    }
  }
  // The catalogue carries the physics, and each look's collider the size and bounce.
  const SoccerModeData& catalogue = *SoccerModeData::Instance();
  ASSERT_EQ(catalogue.AvailalbleBalls.size(), designs.size());
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const SoccerModeData::BallData& entry = catalogue.AvailalbleBalls[i];
    SCOPED_TRACE(entry.PrefabPath());
    EXPECT_EQ(entry.Mass(), designs[i].mass);
    EXPECT_EQ(entry.Drag(), designs[i].drag);
    EXPECT_EQ(entry.AngularDrag(), designs[i].angularDrag);
    const Template* look = engine.GetResources().Load(entry.PrefabPath());
    ASSERT_NE(look, nullptr);
    SceneObject& ball = GetScene().Instantiate(*look, {0.0f, 5.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const auto* collider = ball.GetComponent<SphereCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Radius(), designs[i].radius);
    EXPECT_EQ(collider->Material().bounciness, designs[i].bounciness);
    ball.Destroy();
  }
  Step();
}

}  // namespace
}  // namespace tumble::test
