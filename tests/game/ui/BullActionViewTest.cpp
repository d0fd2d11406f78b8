/*
 * Checks which effect the bull action view builds when a bull eats, and how long the view listens
 * for meals. Both effect templates get a build function that adds a record to a list, so a built
 * effect can be read back as its name, its parent and the owner's points at that moment. A meal
 * first hands the bull to the eater, then empties the list, raises the meal and returns what was
 * recorded. Later tests count the subscribers of the eat event around a match's start, its end and
 * the view's destruction, and look for the warning about a missing eater.
 */
#include "game/ui/BullActionView.h"

#include "game/characters/VirtualJoystickController.h"
#include "game/characters/VirtualJoystickControllerWithAction.h"
#include "game/match/ChickMatchRig.h"
#include "game/ui/ViewRig.h"

#include "engine/Log.h"
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

/// One effect instance as it was built: which template, under what, and the smash points of the bull's
/// owner at that moment.
struct Built {
  std::string effect;
  SceneObject* parent = nullptr;
  std::int32_t ownerPoints = -1;
};

/// A chick match whose human player steers with the control source `MakeControl` puts on a new object,
/// with the bull action view under a canvas, driven by the interface manager.
class BullActionMatch {
public:
  // The control source is set before a test calls Play, and the view gets both templates before
  // the interface manager is added. The build functions store this rig's address, so the rig has
  // to stay where it was constructed.
  explicit BullActionMatch(const std::function<UserControlThirdPerson&(SceneObject&)>& makeControl) {
    Scene& scene = match.engine.GetScene();
    match.manager->PlayerController = &makeControl(scene.CreateObject("Touch"));
    for (Template* effect : {&bullHit, &playerHit}) {
      effect->build = [this, effect](SceneObject& root) {
        // The owner is looked up inside the build call, not afterwards, so the points show whether
        // the meal was scored before the effect was made. -1 stands for no owner and cannot be
        // mistaken for a score of 0.
        const CharacterThirdPerson* owner = match.Owner();
        built.push_back({effect->name, root.Parent(), owner != nullptr ? match.SmashesOf(*owner) : -1});
      };
    }
    bullHit.name = "BullHitPlayer";
    playerHit.name = "PlayerHitByBull";
    SceneObject& canvas = MakeCanvas(scene);
    view = &scene.CreateObject("BullActionView", &canvas).AddComponent<BullActionView>();
    view->bullHitPlayerEffectPrefab = &bullHit;
    view->playerHitByBullEffectPrefab = &playerHit;
    AddUIManager(scene, match.manager, {.bullAction = view});
  }

  /// `owner` takes the bull and eats `victim`; returns the effects built by that meal.
  std::vector<Built> Meal(const CharacterThirdPerson& owner, const CharacterThirdPerson& victim) {
    // An owner who already has the bull is not given it again, so a second meal in a row continues
    // the same score.
    if (match.Owner() != &owner && !match.MakeOwner(owner)) {
      ADD_FAILURE() << owner.DisplayName << " could not take the bull";
      return {};
    }
    // Emptied after the takeover, so the result holds just what the meal itself built.
    built.clear();
    match.BullEats(victim);
    return built;
  }

  ChickMatch match;
  Template bullHit;
  Template playerHit;
  BullActionView* view = nullptr;
  std::vector<Built> built;
};

TEST(BullActionViewTest, TheEffectIsChosenByWhoDrivesTheBullThenByWhoIsEaten) {
  struct Case {
    const char* name;
    std::function<UserControlThirdPerson&(SceneObject&)> makeControl;
    // In these three fields nullptr means that no effect may be built.
    const char* playersBullEats;  // effect when the player's bull eats a computer character
    const char* touchVictim;      // ... eats a computer character that a touch joystick drives too
    const char* playerIsEaten;    // effect when a computer character's bull eats the player
  };
  const Case cases[] = {
      {"a touch joystick",
       [](SceneObject& at) -> UserControlThirdPerson& { return at.AddComponent<VirtualJoystickController>(); },
       "BullHitPlayer", "BullHitPlayer", "PlayerHitByBull"},
      {"a touch joystick with the action, derived from it",
       [](SceneObject& at) -> UserControlThirdPerson& {
         return at.AddComponent<VirtualJoystickControllerWithAction>();
       },
       "BullHitPlayer", "BullHitPlayer", "PlayerHitByBull"},
      {"the keyboard: only a victim on a touch joystick shows an effect",
       [](SceneObject& at) -> UserControlThirdPerson& { return at.AddComponent<UserControlThirdPerson>(); }, nullptr,
       "PlayerHitByBull", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BullActionMatch rig(c.makeControl);
    ChickMatch& match = rig.match;
    ASSERT_TRUE(match.Play());
    CharacterThirdPerson& human = match.Human();
    CharacterThirdPerson& computer = match.ComputerCharacter();
    // The roles need different characters, so the later calls pass the ones already chosen.
    CharacterThirdPerson& touched = match.ComputerCharacter({&computer});
    CharacterThirdPerson& another = match.ComputerCharacter({&computer, &touched});
    // This computer character now has a touch joystick of its own, apart from the player's control
    // source. It separates the two rules: with a touch player the bull's driver settles the
    // effect, with a keyboard player the victim does.
    touched.userControl(&match.engine.GetScene().CreateObject("SpareTouch").AddComponent<VirtualJoystickController>());

    // With nullptr expected, the points argument is not looked at. The size assertion leaves just
    // this lambda when it fails, which keeps effects[0] from being read on an empty list while the
    // remaining meals still run.
    const auto expect = [&](const std::vector<Built>& effects, const char* expected, std::int32_t ownerPoints) {
      if (expected == nullptr) {
        EXPECT_TRUE(effects.empty());
        return;
      }
      ASSERT_EQ(effects.size(), 1u);
      EXPECT_EQ(effects[0].effect, expected);
      EXPECT_EQ(effects[0].parent, &rig.view->Object()) << "built as a child of the view";
      EXPECT_EQ(effects[0].ownerPoints, ownerPoints) << "the meal is already scored";
    };
    {
      SCOPED_TRACE("the player's bull eats a computer character");
      expect(rig.Meal(human, computer), c.playersBullEats, 1);
    }
    {
      SCOPED_TRACE("the player's bull eats a character a touch joystick drives: the bull decides first");
      // The human still has the bull from the meal before, so the score is 2. These meals depend
      // on their order.
      expect(rig.Meal(human, touched), c.touchVictim, 2);
    }
    {
      SCOPED_TRACE("a computer character's bull eats the player");
      // The bull changes hands here, and the new owner's first meal makes its score 1, whatever
      // the human had reached.
      expect(rig.Meal(computer, human), c.playerIsEaten, 1);
    }
    {
      SCOPED_TRACE("a computer character's bull eats another");
      expect(rig.Meal(computer, another), nullptr, 0);
    }
  }
}

TEST(BullActionViewTest, TheEndStopsTheEffectsAndADestroyedViewStopsListening) {
  BullActionMatch rig(
      [](SceneObject& at) -> UserControlThirdPerson& { return at.AddComponent<VirtualJoystickController>(); });
  ChickMatch& match = rig.match;
  match.manager->ChangeGameDuration(1.0f);
  // Taken before Play as the base value: play adds two subscribers, and the end has to bring the
  // count back to exactly this number.
  const std::size_t before = match.bullEater->EatSomething.SubscriberCount();
  ASSERT_TRUE(match.Play());
  EXPECT_EQ(match.bullEater->EatSomething.SubscriberCount(), before + 2) << "the manager and the view";
  // A touch player holding the bull is the pairing that shows an effect during play, which gives
  // the silence after the end its meaning.
  ASSERT_TRUE(match.MakeOwner(match.Human()));
  ASSERT_TRUE(match.RunUntil(GameState::End));
  EXPECT_EQ(match.bullEater->EatSomething.SubscriberCount(), before);
  rig.built.clear();
  match.BullEats(match.ComputerCharacter());
  EXPECT_TRUE(rig.built.empty());

  // The end has already removed the view's subscription, so it is started again by hand. Without
  // this the count would equal the base value before the view is destroyed and the last check
  // would prove nothing.
  rig.view->StartBullActionEffect(*match.manager);
  rig.view->Object().Destroy();
  match.Frames(1);
  EXPECT_EQ(match.bullEater->EatSomething.SubscriberCount(), before);
}

TEST(BullActionViewTest, AMatchWithoutABullOrWithABullWithoutAnEaterIsReported) {
  Engine engine;
  Scene& scene = engine.GetScene();
  LevelManager& manager = MakeSilentManager(scene);
  auto& view = scene.CreateObject("BullActionView").AddComponent<BullActionView>();
  LogCapture capture;
  view.StartBullActionEffect(manager);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no bull with an eater"));

  manager.Bull = &MakeStandIn(scene, "Bull", false);
  // Both situations give the same message, so the first one is wiped; otherwise it would satisfy
  // the second check as well.
  capture.Clear();
  view.StartBullActionEffect(manager);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no bull with an eater"));
}

}  // namespace
}  // namespace tumble::test
