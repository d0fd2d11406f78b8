/*
 * Plays whole matches in the ChickMatch rig and checks the match manager: building the roster and
 * first chicks, passing the bull on, counting chicks and smashes, respawning, and stopping at the
 * end. Where an outcome is random, a test copies the random source beforehand and repeats the
 * draws in the manager's order, so a change in the number or order of draws breaks these
 * expectations. The rig records spawns, counter raises and announced states, and tests note a
 * list's length before an action to look just at what it added. The last tests take away required
 * references and expect one error and no match.
 */
#include "game/match/ChickMatchRig.h"

#include "engine/Log.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

// The stage is a rectangle on the ground: x runs from -16 to 9 and z from -12 to 25.
constexpr float kStageLeft = -16.0f;
constexpr float kStageWidth = 25.0f;
constexpr float kStageBack = -12.0f;
constexpr float kStageDepth = 37.0f;
// glm takes w first, so this is the rotation that turns nothing.
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

/// What the roster build draws, replayed from the engine's source as it was before the first frame.
struct ChickDraw {
  glm::vec3 position{0.0f};
  // True when the chick goes for the bull, false when it goes for characters.
  bool huntsBull = false;
  float intensity = 0.0f;
};
struct InitDraws {
  std::vector<glm::vec3> roster;
  std::vector<ChickDraw> chicks;
};

// x is drawn before z, in statements of their own, because the order decides which draw lands on
// which axis. Two draws of 0.5 give x = -16 + 12.5 = -3.5 and z = -12 + 18.5 = 6.5.
glm::vec3 StagePoint(Random& random, float height) {
  const float x = kStageLeft + random.Value() * kStageWidth;
  const float z = kStageBack + random.Value() * kStageDepth;
  return {x, height, z};
}

// Takes the source by value, so the engine's own sequence doesn't advance. The replay uses 63
// draws: two for each of 8 places, one for each of 7 names, and four for each of 10 chicks.
InitDraws ReplayInitGame(Random random) {
  InitDraws draws;
  for (int i = 0; i < 8; ++i) {
    draws.roster.push_back(StagePoint(random, kPlayerHeight));
    // The value is thrown away, but the draw has to happen, or every later position and intensity
    // would be off by one. Entry 0 is the player, whose name isn't drawn.
    if (i > 0) random.Value();  // the computer character's name
  }
  for (int i = 0; i < 10; ++i) {
    ChickDraw chick;
    chick.position = StagePoint(random, kChickHeight);
    chick.huntsBull = random.Value() < 0.5f;
    // Maps a draw from 0 to 1 onto 0.3 to 0.8; a draw of 0.5 gives 0.55.
    chick.intensity = 0.3f + random.Value() * 0.5f;
    draws.chicks.push_back(chick);
  }
  return draws;
}

bool InStage(const glm::vec3& p) {
  return p.x >= kStageLeft && p.x <= kStageLeft + kStageWidth && p.z >= kStageBack && p.z <= kStageBack + kStageDepth;
}

// Height is left out, so the result is a turn about the vertical: a chick at x 3, z 4 looks along
// (3, 0, 4). The point must not lie on the vertical axis through the origin, where no direction
// remains.
glm::quat FacingAwayFromOrigin(const glm::vec3& p) { return LookRotation(glm::vec3(p.x, 0.0f, p.z)); }

float Horizontal(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Returns nullptr once the chick's root has been destroyed, for example after it was eaten.
// Callers that run long after the spawn must allow for that.
CharacterThirdPerson* ChickCharacter(const Spawn& spawn) {
  SceneObject* root = spawn.root.Get();
  return root != nullptr ? root->GetComponentInChildren<CharacterThirdPerson>() : nullptr;
}

// Checks the local pose rather than the world pose: when the camera changes parent it has to take
// up the same place relative to the new one, not stay where it was.
void ExpectCameraUnder(const ChickMatch& match, const SceneObject& parent) {
  EXPECT_EQ(match.camera->Parent(), &parent);
  EXPECT_TRUE(VectorsEqual(match.camera->LocalPosition(), kCameraLocal)) << "the camera rig keeps its local placement";
  EXPECT_LT(Angle(match.camera->LocalRotation(), kCameraTilt), 1e-3f);
}

/// What a puppet's teleports saw, once the rig has put the character under the model.
struct TeleportLog {
  struct Entry {
    double time = 0.0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    PuppetBehaviourState balance = PuppetBehaviourState::Unpinned;
  };
  // Both are borrowed and read at the moment of each teleport, so they have to outlive the
  // subscription.
  const CharacterThirdPerson* character = nullptr;
  const Engine* engine = nullptr;
  std::vector<Entry> entries;

  void OnTeleported() {
    entries.push_back({engine->GetTime().GameTime(), character->Object().Position(), character->Object().Rotation(),
                       ChickMatch::BehaviourOf(*character).GetState()});
  }
  /// The match's own moves: MovePuppetCharacter stands the puppet up before it teleports; a get-up does not.
  std::vector<Entry> Respawns() const {
    std::vector<Entry> out;
    for (const Entry& entry : entries) {
      if (entry.balance == PuppetBehaviourState::Puppet) out.push_back(entry);
    }
    return out;
  }
};

TEST(LevelManagerRosterTest, TheRosterAndTheFirstChicksAreBuiltOnFirstActivationInDrawOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> names;  // empty: the game's own
  };
  const Case cases[] = {
      {"the game's names", {}},
      {"exactly enough names", {"Ann", "Bob", "Cy", "Di", "Ed", "Flo", "Gil"}},
      {"two names for seven characters", {"Ann", "Bob"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChickMatch match({.names = c.names});
    const std::vector<std::string> names = match.recorder->randomNames;
    // Must be copied before the first frame, which is when the manager makes these draws.
    const InitDraws draws = ReplayInitGame(match.engine.GetRandom());
    std::vector<std::string> given;
    match.Frames(1);

    ASSERT_EQ(match.Roster().size(), 8u);
    ASSERT_EQ(match.playerSpawns.size(), 8u);
    const LevelManager::CharacterCounters& smashes = match.manager->SmashCounterTable();
    ASSERT_EQ(smashes.size(), 8u);
    // Collects the control sources by address; eight distinct entries at the end mean that no two
    // characters share one.
    std::set<const UserControlThirdPerson*> sources;
    for (std::size_t i = 0; i < 8; ++i) {
      SCOPED_TRACE(testing::Message() << "roster entry " << i);
      const Spawn& spawn = match.playerSpawns[i];
      EXPECT_LT(glm::distance(spawn.position, draws.roster[i]), 1e-4f);
      EXPECT_EQ(spawn.position.y, kPlayerHeight);
      EXPECT_LT(Angle(spawn.rotation, kIdentity), 1e-3f);
      CharacterThirdPerson& character = match.Character(i);
      EXPECT_EQ(character.Object().Parent(), spawn.root.Get()) << "the roster keeps the instances in build order";
      UserControlThirdPerson* control = match.Roster()[i].second.Get();
      ASSERT_NE(control, nullptr);
      sources.insert(control);
      if (i == 0) {
        EXPECT_EQ(control, match.player);
        EXPECT_TRUE(character.IsPlayer);
        EXPECT_EQ(character.DisplayName, "Me");
      } else {
        const auto* ai = dynamic_cast<const UserControlAI*>(control);
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(&ai->Object(), &match.manager->Object()) << "computer sources live on the manager";
        EXPECT_EQ(ai->ControlIntensity, 1.0f);
        EXPECT_FALSE(character.IsPlayer);
        EXPECT_NE(std::find(names.begin(), names.end(), character.DisplayName), names.end())
            << character.DisplayName << " is not from the list";
        given.push_back(character.DisplayName);
      }
      EXPECT_EQ(smashes[i].first.Get(), &character);
      EXPECT_EQ(smashes[i].second, 0);
      EXPECT_EQ(character.userControl(), ChickMatch::IdleOf(character)) << "not linked before play";
      EXPECT_EQ(control->LinkedCharacter(), nullptr);
      EXPECT_TRUE(ChickMatch::RigActive(character));
    }
    EXPECT_EQ(sources.size(), 8u);
    // Names go round the list: within each round of the list's length, no name is given twice.
    ASSERT_EQ(given.size(), 7u);
    // Walks through the names in blocks of the list's length. With two names for seven characters
    // the blocks start at 0, 2, 4 and 6, and the last holds a single name, which is why the end is
    // clamped to the size of `given`.
    for (std::size_t start = 0; start < given.size(); start += names.size()) {
      const auto end = given.begin() + static_cast<std::ptrdiff_t>(std::min(start + names.size(), given.size()));
      const std::set<std::string> round(given.begin() + static_cast<std::ptrdiff_t>(start), end);
      EXPECT_EQ(round.size(), static_cast<std::size_t>(end - given.begin()) - start) << "a name repeats early";
    }
    ExpectCameraUnder(match, match.Human().Object());
    EXPECT_FALSE(ChickMatch::RigActive(*match.bull));
    EXPECT_TRUE(match.manager->ChickCounterTable().empty());
    EXPECT_TRUE(match.raises.empty());
    EXPECT_EQ(match.manager->CurrentBullOwner(), nullptr);

    ASSERT_EQ(match.chickSpawns.size(), 10u);
    EXPECT_EQ(match.manager->ChicksSpawned(), 10);
    for (std::size_t i = 0; i < 10; ++i) {
      SCOPED_TRACE(testing::Message() << "chick " << i);
      const Spawn& spawn = match.chickSpawns[i];
      const ChickDraw& drawn = draws.chicks[i];
      EXPECT_LT(glm::distance(spawn.position, drawn.position), 1e-4f);
      EXPECT_EQ(spawn.position.y, kChickHeight);
      EXPECT_LT(Angle(spawn.rotation, FacingAwayFromOrigin(drawn.position)), 1e-2f);
      CharacterThirdPerson* chick = ChickCharacter(spawn);
      ASSERT_NE(chick, nullptr);
      const auto* ai = chick->GetComponent<UserControlAI>();
      ASSERT_NE(ai, nullptr) << "each chick's source sits on the chick itself";
      EXPECT_NEAR(ai->ControlIntensity, drawn.intensity, 1e-6f);
      EXPECT_EQ(chick->userControl(), ai);
      EXPECT_EQ(ai->LinkedCharacter(), chick);
      // Its first decision came in this frame: a player hunter heads for the nearest character, while a bull
      // hunter finds no bull (hidden) and wanders at its intensity.
      EXPECT_NEAR(glm::length(ai->state.move), ai->ControlIntensity, 1e-4f);
      // With no character for the chick to aim at there is no heading to check, so such a chick is
      // passed over.
      if (!drawn.huntsBull && match.TargetFor(*chick, Constants::TagPlayer) != nullptr) {
        EXPECT_TRUE(match.HeadsFor(*ai, Constants::TagPlayer));
      }
    }
  }
}

TEST(LevelManagerRosterTest, TheCountdownLeavesTheRosterIdleAndPlayLinksItPicksTheBullAndSpawnsEverySecond) {
  ChickMatch match;
  const InitDraws draws = ReplayInitGame(match.engine.GetRandom());
  match.Frames(1);
  // A value the manager doesn't use itself, so the later checks can tell who was reset to 1, the
  // bull's driver, and who was left alone.
  for (const auto& [character, control] : match.Roster()) control->ControlIntensity = 0.25f;
  match.manager->PlayGame();
  match.Frames(120);
  ASSERT_TRUE(match.Announced(GameState::Countdown));
  ASSERT_FALSE(match.Announced(GameState::GamePlay));
  for (const auto& [character, control] : match.Roster()) {
    EXPECT_EQ(character->userControl(), ChickMatch::IdleOf(*character));
    EXPECT_EQ(control->LinkedCharacter(), nullptr);
  }
  EXPECT_FALSE(ChickMatch::RigActive(*match.bull));
  EXPECT_TRUE(match.raises.empty());

  ASSERT_TRUE(match.RunUntil(GameState::GamePlay));
  ASSERT_TRUE(match.recorder->atStart.has_value());
  Random replay(0);
  // The recorder kept the random state from the start of play. Restoring it and drawing once gives
  // the index of the character that receives the bull.
  replay.SetState(*match.recorder->atStart);
  const int first = replay.Range(0, 8);
  CharacterThirdPerson& owner = match.Character(static_cast<std::size_t>(first));
  EXPECT_EQ(match.Owner(), &owner);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(testing::Message() << "roster entry " << i);
    CharacterThirdPerson& character = match.Character(i);
    UserControlThirdPerson& control = *match.ControlOf(character);
    if (&character == &owner) {
      EXPECT_EQ(character.userControl(), ChickMatch::IdleOf(character));
      EXPECT_FALSE(ChickMatch::RigActive(character));
      // The first owner begins with three chicks, the same number that wins the bull later. The
      // others read -1, meaning they have no entry in the table yet.
      EXPECT_EQ(match.ChicksOf(character), 3);
      EXPECT_EQ(control.LinkedCharacter(), match.bull);
      EXPECT_EQ(control.ControlIntensity, 1.0f);
    } else {
      EXPECT_EQ(character.userControl(), &control);
      EXPECT_EQ(control.LinkedCharacter(), &character);
      EXPECT_TRUE(ChickMatch::RigActive(character));
      EXPECT_EQ(match.ChicksOf(character), -1);
      EXPECT_EQ(control.ControlIntensity, 0.25f);
    }
  }
  EXPECT_TRUE(ChickMatch::RigActive(*match.bull));
  EXPECT_EQ(match.bull->userControl(), match.ControlOf(owner));
  EXPECT_LT(glm::distance(match.bull->Object().Position(), owner.Object().Position()), 1e-4f);
  EXPECT_LT(Angle(match.bull->Object().Rotation(), owner.Object().Rotation()), 1e-2f);
  // The camera goes to the bull when entry 0, the player, drew it; otherwise it stays with the
  // player's character.
  ExpectCameraUnder(match, first == 0 ? match.bull->Object() : match.Human().Object());
  ASSERT_EQ(match.raises.size(), 1u);
  const CounterRaise& choice = match.raises.front();
  EXPECT_EQ(choice.kind, CounterRaise::Kind::Chick);
  EXPECT_TRUE(choice.live);
  ASSERT_EQ(choice.table.size(), 1u);
  EXPECT_EQ(choice.table[0].first, &owner);
  EXPECT_EQ(choice.table[0].second, 3);
  EXPECT_EQ(choice.edibleChicks, 10) << "the first owner starts with the initial chicks in the arena";

  // One chick per second from the start of play; in between, every source has decided at least once.
  const double start = match.AnnouncedAt(GameState::GamePlay);
  std::vector<double> spawnTimes;
  int counted = match.manager->ChicksSpawned();
  EXPECT_EQ(counted, 10);
  // Runs to 3.5 seconds into play, which leaves room for the spawns at about 1, 2 and 3 seconds
  // and stops before the fourth. The counter may rise by one per frame at the most.
  for (int frame = 1; match.Now() < start + 3.5; ++frame) {
    match.Frames(1);
    if (match.manager->ChicksSpawned() != counted) {
      EXPECT_EQ(match.manager->ChicksSpawned(), counted + 1);
      counted = match.manager->ChicksSpawned();
      spawnTimes.push_back(match.Now());
    }
    if (frame != 50) continue;
    int bullHunters = 0;
    int playerHunters = 0;
    for (std::size_t i = 0; i < 10; ++i) {
      SCOPED_TRACE(testing::Message() << "chick " << i);
      CharacterThirdPerson* chick = ChickCharacter(match.chickSpawns[i]);
      // Chicks that are gone, or have no target to aim at, are left out of the count. The two
      // checks after the loop make sure that both kinds of hunter were really seen.
      if (chick == nullptr) continue;
      const std::string_view tag = draws.chicks[i].huntsBull ? Constants::TagBull : Constants::TagPlayer;
      if (match.TargetFor(*chick, tag) == nullptr) continue;
      (draws.chicks[i].huntsBull ? bullHunters : playerHunters) += 1;
      EXPECT_TRUE(match.HeadsFor(*chick->GetComponent<UserControlAI>(), tag));
    }
    EXPECT_GT(bullHunters, 0) << "this seed must put some bull hunter in range of the bull";
    EXPECT_GT(playerHunters, 0);
    // Starts at 1 because entry 0 is the player, who has no computer source to question. The
    // owner's source drives the bull and so hunts players, while the others hunt chicks.
    for (std::size_t i = 1; i < 8; ++i) {
      CharacterThirdPerson& character = match.Character(i);
      const std::string_view tag = &character == &owner ? Constants::TagPlayer : Constants::TagChick;
      EXPECT_TRUE(match.HeadsFor(*match.AiOf(character), tag)) << "roster entry " << i;
    }
  }
  ASSERT_EQ(spawnTimes.size(), 3u);
  double previous = start;
  for (double at : spawnTimes) {
    // Each gap is measured from the previous spawn. It may run up to one frame over a second,
    // because a spawn can only happen on a frame, but never under it beyond rounding.
    EXPECT_GE(at - previous, 1.0 - 1e-4);
    EXPECT_LE(at - previous, 1.0 + kFrame + 1e-4);
    previous = at;
  }
  ASSERT_EQ(match.chickSpawns.size(), 13u);
  for (std::size_t i = 10; i < 13; ++i) {
    const Spawn& spawn = match.chickSpawns[i];
    EXPECT_TRUE(InStage(spawn.position));
    EXPECT_EQ(spawn.position.y, kChickHeight);
    EXPECT_LT(Angle(spawn.rotation, FacingAwayFromOrigin(spawn.position)), 1e-2f);
  }
  EXPECT_EQ(match.EdibleChicks().size(), 13u) << "no cap, and nobody ate";
}

TEST(LevelManagerRosterTest, TheSpawnerKeepsGoingPastThirtyChicks) {
  ChickMatch match;
  ASSERT_TRUE(match.Play());
  const double start = match.AnnouncedAt(GameState::GamePlay);
  while (match.Now() < start + 22.5) match.Frames(1);
  // Ten chicks from the start plus one for each of the 22 full seconds. The extra half second
  // leaves room for spawns that come slightly late.
  EXPECT_EQ(match.manager->ChicksSpawned(), 32);
  EXPECT_EQ(match.chickSpawns.size(), 32u);
}

TEST(LevelManagerRosterTest, ChicksEatenAreCountedAndTheThirdMakesTheEaterTheBullAndClearsTheArena) {
  ChickMatch match;
  ASSERT_TRUE(match.Play());
  CharacterThirdPerson& firstOwner = *match.Owner();
  CharacterThirdPerson& eater = match.ComputerCharacter({&match.Human()});
  EXPECT_EQ(match.ChicksOf(eater), -1);

  // The first two meals just count: each raises the chick event once, plays one effect and leaves
  // the bull with its owner. The counter goes from no entry (-1) to 1 and then 2.
  for (int meal = 1; meal <= 2; ++meal) {
    SCOPED_TRACE(testing::Message() << "meal " << meal);
    const std::size_t from = match.raises.size();
    const int puffs = match.puffs;
    ASSERT_TRUE(match.FeedByOverlap(eater));
    EXPECT_EQ(match.ChicksOf(eater), meal);
    EXPECT_EQ(match.puffs, puffs + 1);
    const auto raised = match.Raises(CounterRaise::Kind::Chick, from);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_TRUE(raised[0]->live);
    EXPECT_EQ(match.Owner(), &firstOwner);
  }

  const std::size_t from = match.raises.size();
  const int puffs = match.puffs;
  const int spawned = match.manager->ChicksSpawned();
  // Counted before the third meal, so it includes the chick about to be eaten. At least two are
  // needed for the clearing of the others to show.
  const auto edible = static_cast<int>(match.EdibleChicks().size());
  ASSERT_GT(edible, 1);
  ASSERT_TRUE(match.FeedByOverlap(eater));
  EXPECT_EQ(match.Owner(), &eater);
  EXPECT_EQ(match.ChicksOf(eater), 3);
  EXPECT_EQ(match.ChicksOf(firstOwner), 0);
  const auto raised = match.Raises(CounterRaise::Kind::Chick, from);
  ASSERT_EQ(raised.size(), 2u) << "once on taking the bull, once for the meal";
  // The two raises bracket the clearing. At the first the eaten chick no longer counts but the
  // rest are still there; by the second the arena is empty. With 10 edible chicks they see 9 and
  // then 0.
  EXPECT_EQ(raised[0]->edibleChicks, edible - 1) << "the others are still there at the first";
  EXPECT_EQ(raised[1]->edibleChicks, 0);
  for (const CounterRaise* raise : raised) {
    EXPECT_TRUE(raise->live);
    EXPECT_EQ(raise->frame, match.Frame());
  }
  EXPECT_TRUE(match.Raises(CounterRaise::Kind::Smash).empty());
  std::vector<SceneObject*> left;
  match.engine.GetScene().FindAllWithTag(Constants::TagChick, left);
  EXPECT_TRUE(left.empty()) << "every chick in the arena went";
  // One effect for the chick eaten plus one for each chick cleared, which makes exactly the number
  // counted before.
  EXPECT_EQ(match.puffs, puffs + edible) << "each went with its effect";
  // This is a running total of chicks made, so clearing the arena doesn't lower it.
  EXPECT_EQ(match.manager->ChicksSpawned(), spawned);
  for (std::size_t i = 0; i < 8; ++i) {
    const CharacterThirdPerson& character = match.Character(i);
    if (&character != &eater && &character != &firstOwner) {
      EXPECT_EQ(match.ChicksOf(character), -1);
    }
  }

  match.Frames(70);
  EXPECT_FALSE(match.EdibleChicks().empty()) << "the spawner refills the arena";
}

TEST(LevelManagerRosterTest, TheBullPassesBetweenComputerCharactersAndThePlayerWithCameraAndSources) {
  ChickMatch match;
  ASSERT_TRUE(match.Play());
  CharacterThirdPerson& human = match.Human();
  CharacterThirdPerson& x = match.ComputerCharacter({&human});
  CharacterThirdPerson& y = match.ComputerCharacter({&human, &x});
  // The order covers the bull going to a computer character, then to the player, then from the
  // player to another computer character, so the camera has to move both ways.
  for (CharacterThirdPerson* next : {&x, &human, &y}) {
    CharacterThirdPerson& previous = *match.Owner();
    SCOPED_TRACE(testing::Message() << "from " << previous.DisplayName << " to " << next->DisplayName);
    UserControlThirdPerson& previousControl = *match.ControlOf(previous);
    UserControlThirdPerson& nextControl = *match.ControlOf(*next);
    // Both sources start off 1 so that the reset shows on each side: the old owner's as it returns
    // to its character, the new owner's as it takes over the bull.
    previousControl.ControlIntensity = 0.25f;
    nextControl.ControlIntensity = 0.25f;
    ASSERT_TRUE(match.FeedByEvent(*next));
    ASSERT_TRUE(match.FeedByEvent(*next));
    // Two meals lead to 2 from either starting point: a character that never ate has no entry, and
    // one that lost the bull earlier stands at 0. The third meal, below, is the one that moves the
    // bull.
    ASSERT_EQ(match.ChicksOf(*next), 2);
    ASSERT_EQ(match.Owner(), &previous);

    ASSERT_NE(match.AnyChick(), nullptr);  // any wait for the spawner comes before the poses are taken
    const glm::vec3 bullAt = match.bull->Object().Position();
    const glm::vec3 nextAt = next->Object().Position();
    const glm::quat nextFacing = next->Object().Rotation();
    const std::size_t from = match.raises.size();
    ASSERT_TRUE(match.FeedByEvent(*next));

    EXPECT_EQ(match.Owner(), next);
    EXPECT_EQ(match.Raises(CounterRaise::Kind::Chick, from).size(), 2u);
    EXPECT_TRUE(ChickMatch::RigActive(previous));
    // The characters and the bull trade places: the old owner reappears where the bull was, and
    // the bull appears at the place and facing of the new owner.
    EXPECT_LT(glm::distance(previous.Object().Position(), bullAt), 1e-4f) << "back where the bull stood";
    EXPECT_EQ(previous.userControl(), &previousControl);
    EXPECT_EQ(previousControl.LinkedCharacter(), &previous);
    EXPECT_EQ(previousControl.ControlIntensity, 1.0f);
    EXPECT_EQ(match.ChicksOf(previous), 0);
    EXPECT_EQ(ChickMatch::BehaviourOf(previous).GetState(), PuppetBehaviourState::Puppet);
    EXPECT_FALSE(ChickMatch::RigActive(*next));
    EXPECT_EQ(next->userControl(), ChickMatch::IdleOf(*next));
    EXPECT_EQ(match.ChicksOf(*next), 3);
    EXPECT_TRUE(ChickMatch::RigActive(*match.bull));
    EXPECT_LT(glm::distance(match.bull->Object().Position(), nextAt), 1e-4f);
    EXPECT_LT(Angle(match.bull->Object().Rotation(), nextFacing), 1e-2f);
    EXPECT_EQ(match.bull->userControl(), &nextControl);
    EXPECT_EQ(nextControl.LinkedCharacter(), match.bull);
    EXPECT_EQ(nextControl.ControlIntensity, 1.0f);
    if (&previous == &human) {
      ExpectCameraUnder(match, human.Object());
    } else if (next == &human) {
      ExpectCameraUnder(match, match.bull->Object());
    }

    if (auto* ai = dynamic_cast<UserControlAI*>(&nextControl)) {
      match.Frames(50);
      EXPECT_TRUE(match.HeadsFor(*ai, Constants::TagPlayer)) << "the bull's driver hunts players";
    }
  }
}

TEST(LevelManagerRosterTest, AComputerCharacterThatLosesTheBullHuntsChicksOnADrawBelowSevenTenthsElsePlayers) {
  ChickMatch match;
  ASSERT_TRUE(match.Play());
  // A player who loses the bull makes no choice of prey, so the series has to begin with a
  // computer owner.
  if (match.Owner() == &match.Human()) {
    ASSERT_TRUE(match.MakeOwner(match.ComputerCharacter()));
  }
  bool sawChicks = false;
  bool sawPlayers = false;
  for (int handover = 0; handover < 8; ++handover) {
    SCOPED_TRACE(testing::Message() << "handover " << handover);
    CharacterThirdPerson& previous = *match.Owner();
    CharacterThirdPerson& next = match.ComputerCharacter({&match.Human()});
    UserControlAI& ai = *match.AiOf(previous);
    ASSERT_TRUE(match.FeedByEvent(next));
    ASSERT_TRUE(match.FeedByEvent(next));
    // This may run frames until the spawner provides a chick. It has to come before the bull's
    // position is read and the random source copied, or both would be out of date at the third
    // meal.
    ASSERT_NE(match.AnyChick(), nullptr);
    const glm::vec3 bullAt = match.bull->Object().Position();
    // Markers by the bull, where the loser comes back: nearer than any chick or character, one of each.
    SceneObject& chickMarker = match.Marker(Constants::TagChick, bullAt + glm::vec3(1.2f, 0.0f, 0.0f));
    SceneObject& playerMarker = match.Marker(Constants::TagPlayer, bullAt + glm::vec3(0.0f, 0.0f, -1.2f));
    // Copied straight before the deciding meal, so the first value of the copy is the one the
    // manager draws for the loser. 0.69 sends it after chicks, and 0.7 itself already after
    // players.
    Random replay = match.engine.GetRandom();
    const float drawn = replay.Value();
    ASSERT_TRUE(match.FeedByEvent(next));
    ASSERT_EQ(match.Owner(), &next);
    // Gives the loser's source time to decide again, since a heading only shows up with its next
    // decision.
    match.Frames(50);
    const bool huntsChicks = drawn < 0.7f;
    (huntsChicks ? sawChicks : sawPlayers) = true;
    EXPECT_TRUE(match.HeadsFor(ai, huntsChicks ? Constants::TagChick : Constants::TagPlayer)) << "drawn " << drawn;
    // Both markers must be gone before the next handover, where they would attract the next loser.
    // The extra frame lets the destruction take effect.
    chickMarker.Destroy();
    playerMarker.Destroy();
    match.Frames(1);
  }
  EXPECT_TRUE(sawChicks && sawPlayers) << "the draws of this seed must fall on both sides of 0.7";
}

TEST(LevelManagerRosterTest, TheBullsMealScattersTheVictimsChicksBlowsItAwayScoresAndWaitsForItToStand) {
  ChickMatch match;
  ASSERT_TRUE(match.Play());
  CharacterThirdPerson& owner = *match.Owner();
  CharacterThirdPerson& victim = match.ComputerCharacter();
  // Two chicks give the victim something to drop without making it the owner, which a third would.
  ASSERT_TRUE(match.FeedByEvent(victim));
  ASSERT_TRUE(match.FeedByEvent(victim));
  ASSERT_EQ(match.ChicksOf(victim), 2);
  const LevelManager::CharacterCounters smashesBefore = match.manager->SmashCounterTable();
  const std::int32_t ownerBefore = match.SmashesOf(owner);

  match.IntoBullZone(victim);
  const std::size_t from = match.raises.size();
  const std::size_t spawnsFrom = match.chickSpawns.size();
  match.Frames(1);
  // Exactly two raises in a fixed order: eating knocks the victim over, the fall empties its
  // counter, and then the owner scores.
  ASSERT_EQ(match.raises.size(), from + 2);
  const CounterRaise& drop = match.raises[from];
  const CounterRaise& score = match.raises[from + 1];
  EXPECT_EQ(drop.kind, CounterRaise::Kind::Chick) << "the fall drops the chicks before the score";
  EXPECT_EQ(score.kind, CounterRaise::Kind::Smash);
  EXPECT_TRUE(drop.live);
  EXPECT_TRUE(score.live);
  EXPECT_EQ(match.ChicksOf(victim), 0);
  EXPECT_EQ(ChickMatch::BehaviourOf(victim).GetState(), PuppetBehaviourState::Unpinned);
  const LevelManager::CharacterCounters& smashes = match.manager->SmashCounterTable();
  ASSERT_EQ(smashes.size(), smashesBefore.size());
  for (std::size_t i = 0; i < smashes.size(); ++i) {
    const bool scorer = smashes[i].first.Get() == &owner;
    // The owner gains exactly one and everyone else stays as before, entry by entry, so the
    // table's order must hold as well.
    EXPECT_EQ(smashes[i].second, smashesBefore[i].second + (scorer ? 1 : 0)) << "entry " << i;
  }

  const glm::vec3 fellAt = victim.Object().Position();
  ASSERT_EQ(match.chickSpawns.size(), spawnsFrom + 2);
  for (std::size_t i = spawnsFrom; i < match.chickSpawns.size(); ++i) {
    const Spawn& spawn = match.chickSpawns[i];
    EXPECT_LE(Horizontal(spawn.position, fellAt), 3.0f + 1e-4f);
    EXPECT_EQ(spawn.position.y, kChickHeight);
    EXPECT_LT(Angle(spawn.rotation, FacingAwayFromOrigin(spawn.position)), 1e-2f);
    const CharacterThirdPerson* chick = ChickCharacter(spawn);
    ASSERT_NE(chick, nullptr);
    EXPECT_NE(chick->GetComponent<UserControlAI>(), nullptr);
  }

  // The blast reaches the root muscle in the next physics step as a force, not an impulse.
  RigidBody& muscle = ChickMatch::RootMuscleOf(victim);
  // The blast is centred 5 m below the bull, so it lifts the victim as well as pushing it away.
  const glm::vec3 blastFrom = match.bull->Object().Position() - glm::vec3(0.0f, 5.0f, 0.0f);
  const float distance = glm::distance(muscle.Object().Position(), match.bull->Object().Position());
  // The direction comes from the lowered centre, but the fall-off uses the distance to the bull
  // itself. At 10 m the factor is 1 - 10/50 = 0.8, so the force is 56000. Dividing by the muscle's
  // mass and multiplying by one frame's time gives the change in velocity.
  const glm::vec3 expected = glm::normalize(muscle.Object().Position() - blastFrom) *
                             (70000.0f * (1.0f - distance / 50.0f) / kMuscleMass * kFrame);
  // Has to be read before the next frame, since the blast arrives in that frame's physics step.
  const glm::vec3 velocityBefore = muscle.Velocity();
  match.Frames(1);
  const glm::vec3 change = muscle.Velocity() - velocityBefore;
  EXPECT_LT(Angle(change, expected), 2.0f);
  EXPECT_NEAR(glm::length(change), glm::length(expected), 0.05f * glm::length(expected));

  // Revived at once, but lying unpinned it is not eaten again, though it lies in the zone.
  const std::size_t lyingFrom = match.raises.size();
  match.Frames(20);
  ASSERT_EQ(ChickMatch::BehaviourOf(victim).GetState(), PuppetBehaviourState::Unpinned);
  // Without this check, the absence of a new score could simply mean that the blast had thrown the
  // victim out of the zone.
  ASSERT_LT(Horizontal(victim.Object().Position(), match.bull->Object().Position()), kBullBox.x);
  EXPECT_TRUE(match.Raises(CounterRaise::Kind::Smash, lyingFrom).empty());
  const int spawned = match.manager->ChicksSpawned();
  const std::size_t upFrom = match.raises.size();
  // Stands the victim up by hand while it is still in the zone. Its eaten state was already
  // cleared, so the bull eats it in the very next frame and the owner's score is two above where
  // it began.
  ChickMatch::BehaviourOf(victim).SetState(PuppetBehaviourState::Puppet);
  match.Frames(1);
  EXPECT_EQ(match.SmashesOf(owner), ownerBefore + 2);
  const auto chickRaises = match.Raises(CounterRaise::Kind::Chick, upFrom);
  EXPECT_EQ(match.Raises(CounterRaise::Kind::Smash, upFrom).size(), 1u) << "eaten again once standing";
  ASSERT_EQ(chickRaises.size(), 1u) << "its empty counter is still announced";
  EXPECT_EQ(match.manager->ChicksSpawned(), spawned) << "with nothing to drop";
}

TEST(LevelManagerRosterTest, AnEatenCharacterIsPutBackAtAStagePointThreeSecondsLaterEvenAfterTheEnd) {
  // The match is shorter than the three-second delay, so a meal made during play brings its
  // respawn after the end.
  ChickMatch match({.gameDuration = 2.0f});
  ASSERT_TRUE(match.Play());
  CharacterThirdPerson& victim = match.ComputerCharacter();
  TeleportLog log{&victim, &match.engine, {}};
  ChickMatch::PuppetOf(victim).Teleported.Subscribe<&TeleportLog::OnTeleported>(log);
  match.Frames(30);
  match.IntoBullZone(victim);
  const std::size_t from = match.raises.size();
  match.Frames(1);
  ASSERT_EQ(match.Raises(CounterRaise::Kind::Smash, from).size(), 1u);
  const double mealAt = match.Now();
  while (match.Now() < mealAt + 3.5) match.Frames(1);

  ASSERT_TRUE(match.Announced(GameState::End));
  const std::vector<TeleportLog::Entry> respawns = log.Respawns();
  // One meal gives one respawn. Teleports made while the character gets up by itself are filtered
  // out by the balance state they recorded.
  ASSERT_EQ(respawns.size(), 1u);
  const TeleportLog::Entry& respawn = respawns.front();
  EXPECT_GT(respawn.time, match.AnnouncedAt(GameState::End));
  EXPECT_GE(respawn.time - mealAt, 3.0 - 1e-4);
  EXPECT_LE(respawn.time - mealAt, 3.0 + kFrame + 1e-4);
  EXPECT_TRUE(InStage(respawn.position));
  EXPECT_NEAR(respawn.position.y, kPlayerHeight, 1e-5f);
  EXPECT_LT(Angle(respawn.rotation, kIdentity), 1e-2f);
  EXPECT_EQ(ChickMatch::PuppetOf(victim).State(), PuppetState::Alive);
  EXPECT_EQ(ChickMatch::PuppetOf(victim).Mode(), PuppetMode::Active);
  EXPECT_EQ(victim.userControl(), ChickMatch::IdleOf(victim)) << "the end unlinked it; the respawn left that alone";
  // The log is declared after the match and is therefore destroyed first, so it has to be
  // unsubscribed before the test ends.
  ChickMatch::PuppetOf(victim).Teleported.Unsubscribe<&TeleportLog::OnTeleported>(log);
}

TEST(LevelManagerRosterTest, TheDeviceRumblesLightWhenThePlayersBullEatsAndHeavyWhenThePlayerIsEaten) {
  struct Case {
    const char* name;
    bool humanOwns;
    bool humanEaten;
    bool supported;
    int light;
    int heavy;
  };
  const Case cases[] = {
      {"the player's bull eats a computer character", true, false, true, 1, 0},
      {"a computer bull eats the player", false, true, true, 0, 1},
      {"a computer bull eats a computer character", false, false, true, 0, 0},
      {"no device: the player's bull eats", true, false, false, 0, 0},
      {"no device: the player is eaten", false, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChickMatch match;
    match.haptics.SetSupported(c.supported);
    ASSERT_TRUE(match.Play());
    // The first owner is random, so the case arranges the one it needs: the player, or any
    // computer character if the player happened to draw the bull.
    if (c.humanOwns) {
      ASSERT_TRUE(match.MakeOwner(match.Human()));
    } else if (match.Owner() == &match.Human()) {
      ASSERT_TRUE(match.MakeOwner(match.ComputerCharacter()));
    }
    CharacterThirdPerson& victim = c.humanEaten ? match.Human() : match.ComputerCharacter({&match.Human()});
    match.BullEats(victim);
    // Confirms in every case that the meal counted. Where no impact is expected, the silence is
    // then not just a meal that never happened.
    EXPECT_EQ(match.SmashesOf(*match.Owner()), 1);
    EXPECT_EQ(match.haptics.Count(HapticImpact::Light), c.light);
    EXPECT_EQ(match.haptics.Count(HapticImpact::Heavy), c.heavy);
    EXPECT_EQ(match.haptics.Count(HapticImpact::Medium), 0);
  }
}

TEST(LevelManagerRosterTest, ACharacterThatLosesBalanceScattersTheChicksItHolds) {
  struct Case {
    const char* name;
    bool relay;
    int meals;
    bool fellBefore;  // and stood up again, its counter back at 0
    int dropped;
    bool announced;
    // The counter expected after the fall. Zero and no entry are different: zero belongs to a
    // character that ate and then lost its chicks, and it is still announced on a fall.
    std::int32_t after;  // -1: no entry
  };
  const Case cases[] = {
      {"never ate: no entry, nothing happens", true, 0, false, 0, false, -1},
      {"holding two: both scattered around it", true, 2, false, 2, true, 0},
      {"holding none after an earlier fall: announced, nothing dropped", true, 1, true, 0, true, 0},
      {"no relay on the template: it keeps its chicks", false, 2, false, 0, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChickMatch match({.relay = c.relay});
    ASSERT_TRUE(match.Play());
    CharacterThirdPerson& who = match.ComputerCharacter({&match.Human()});
    PuppetBehaviour& balance = ChickMatch::BehaviourOf(who);
    for (int meal = 0; meal < c.meals; ++meal) ASSERT_TRUE(match.FeedByEvent(who));
    if (c.fellBefore) {
      // The first fall scatters what the character held and sets its counter to 0. Standing it up
      // again lets the second Unpin below count as a new fall, and the baselines are read after
      // this point.
      balance.Unpin();
      balance.SetState(PuppetBehaviourState::Puppet);
      ASSERT_EQ(match.ChicksOf(who), 0);
    }
    const glm::vec3 at = who.Object().Position();
    // Copied before the fall, because Unpin makes the draws itself. No frame runs in between, so
    // the dropped chicks are checked as soon as it returns.
    Random replay = match.engine.GetRandom();
    const std::size_t from = match.raises.size();
    const int spawned = match.manager->ChicksSpawned();
    const std::size_t spawnsFrom = match.chickSpawns.size();

    balance.Unpin();

    EXPECT_EQ(match.manager->ChicksSpawned(), spawned + c.dropped);
    ASSERT_EQ(match.chickSpawns.size(), spawnsFrom + static_cast<std::size_t>(c.dropped));
    for (int k = 0; k < c.dropped; ++k) {
      SCOPED_TRACE(testing::Message() << "dropped chick " << k);
      // Draws are repeated per chick in the order point, target, intensity. The point lies on a
      // sphere of 3 m, but its height is discarded, so a chick lands anywhere from 0 to 3 m away
      // over the ground.
      const glm::vec3 offset = OnUnitSphere(replay) * 3.0f;
      replay.Value();  // its target
      const float intensity = 0.3f + replay.Value() * 0.5f;
      const Spawn& spawn = match.chickSpawns[spawnsFrom + static_cast<std::size_t>(k)];
      const glm::vec3 expected(at.x + offset.x, kChickHeight, at.z + offset.z);
      EXPECT_LT(glm::distance(spawn.position, expected), 1e-4f);
      EXPECT_LE(Horizontal(spawn.position, at), 3.0f + 1e-4f);
      EXPECT_LT(Angle(spawn.rotation, FacingAwayFromOrigin(expected)), 1e-2f);
      const CharacterThirdPerson* chick = ChickCharacter(spawn);
      ASSERT_NE(chick, nullptr);
      EXPECT_NEAR(chick->GetComponent<UserControlAI>()->ControlIntensity, intensity, 1e-6f);
    }
    const auto raised = match.Raises(CounterRaise::Kind::Chick, from);
    ASSERT_EQ(raised.size(), c.announced ? 1u : 0u);
    if (c.announced) {
      EXPECT_TRUE(raised[0]->live);
    }
    EXPECT_EQ(match.ChicksOf(who), c.after);
  }
}

TEST(LevelManagerRosterTest, TheEndStopsTheSpawnerUnlinksTheRosterAndStopsScoringButFallsStillScatterChicks) {
  ChickMatch match({.gameDuration = 2.0f});
  ASSERT_TRUE(match.Play());
  CharacterThirdPerson& owner = *match.Owner();
  CharacterThirdPerson& victim = match.ComputerCharacter();
  CharacterThirdPerson& eater = match.ComputerCharacter({&victim});
  ASSERT_TRUE(match.FeedByEvent(victim));
  ASSERT_TRUE(match.FeedByEvent(victim));
  ASSERT_TRUE(match.FeedByEvent(eater));
  // The victim enters the end holding two chicks, and the eater has at least one meal counted, so
  // both later checks start from a counter that exists.
  ASSERT_TRUE(match.RunUntil(GameState::End));
  const std::int32_t eaterChicks = match.ChicksOf(eater);
  const std::int32_t ownerSmashes = match.SmashesOf(owner);
  ASSERT_EQ(match.ChicksOf(victim), 2);

  for (const auto& [character, control] : match.Roster()) {
    EXPECT_EQ(character->userControl(), ChickMatch::IdleOf(*character));
  }
  EXPECT_EQ(match.Owner(), &owner);
  EXPECT_EQ(match.bull->userControl(), match.ControlOf(owner)) << "the bull keeps its driver";
  EXPECT_TRUE(ChickMatch::RigActive(*match.bull));
  const int spawned = match.manager->ChicksSpawned();
  match.Frames(180);
  EXPECT_EQ(match.manager->ChicksSpawned(), spawned);

  const std::size_t from = match.raises.size();
  ASSERT_TRUE(match.FeedByOverlap(eater)) << "the eater still eats";
  // The chick is eaten and its overlap still works, but after the end the meal changes no counter
  // and raises nothing.
  EXPECT_EQ(match.ChicksOf(eater), eaterChicks) << "but nobody counts it";
  EXPECT_EQ(match.raises.size(), from);

  // Subscribed only now, so teleports made during play can't be mistaken for a respawn after the
  // end.
  TeleportLog log{&victim, &match.engine, {}};
  ChickMatch::PuppetOf(victim).Teleported.Subscribe<&TeleportLog::OnTeleported>(log);
  match.IntoBullZone(victim);
  match.Frames(1);
  EXPECT_EQ(ChickMatch::BehaviourOf(victim).GetState(), PuppetBehaviourState::Unpinned) << "the bull still eats";
  EXPECT_EQ(match.SmashesOf(owner), ownerSmashes);
  EXPECT_TRUE(match.Raises(CounterRaise::Kind::Smash, from).empty());
  EXPECT_EQ(match.Raises(CounterRaise::Kind::Chick, from).size(), 1u) << "the fall still scatters its chicks";
  EXPECT_EQ(match.ChicksOf(victim), 0);
  // The total grows by the victim's two dropped chicks alone, although the spawner itself has
  // stopped.
  EXPECT_EQ(match.manager->ChicksSpawned(), spawned + 2);
  match.Frames(240);
  EXPECT_TRUE(log.Respawns().empty()) << "a meal after the end schedules no respawn";
  ChickMatch::PuppetOf(victim).Teleported.Unsubscribe<&TeleportLog::OnTeleported>(log);
}

TEST(LevelManagerRosterTest, TheBullsModeMarkerStandsOnTheBullUnlessThePlayerDrivesIt) {
  ChickMatch match({.bullsMode = true});
  Scene& scene = match.engine.GetScene();
  SceneObject& map = scene.CreateObject("Map");
  // The map is moved and turned so that local and world positions differ. The marker's place for
  // the player is compared in the map's space and its place on the bull in the world's, and a
  // mix-up between the two would show.
  map.SetPose({100.0f, 0.0f, 0.0f}, Euler(0.0f, 90.0f, 0.0f));
  SceneObject& marker = scene.CreateObject("MapCentre", &map);
  match.bullsMode->MapCentre = &marker;
  const glm::vec3 playersPlace(-4.26f, 0.0f, 6.0f);
  const auto onBull = [&] { return glm::distance(marker.Position(), match.bull->Object().Position()) < 1e-4f; };
  const auto atPlayersPlace = [&] { return glm::distance(marker.LocalPosition(), playersPlace) < 1e-5f; };

  match.Frames(1);
  EXPECT_TRUE(onBull()) << "the hidden bull, driven by nobody";
  ASSERT_TRUE(match.Play());
  match.Frames(1);
  // Who gets the bull at the start is random, so either answer is accepted as long as it matches
  // the owner. The handovers below then test each side for certain.
  EXPECT_TRUE(match.Owner() == &match.Human() ? atPlayersPlace() : onBull());

  ASSERT_TRUE(match.MakeOwner(match.Human()));
  match.Frames(1);
  EXPECT_TRUE(atPlayersPlace());
  EXPECT_FALSE(onBull());

  ASSERT_TRUE(match.MakeOwner(match.ComputerCharacter()));
  match.Frames(1);
  EXPECT_TRUE(onBull());
}

TEST(LevelManagerRosterTest, NoTwoCharactersShareANameAndEveryNameOfTheListCanBeDrawn) {
  std::set<std::string> drawn;
  std::size_t listSize = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ChickMatch match({.seed = seed});
    listSize = match.recorder->randomNames.size();
    match.Frames(1);
    std::set<std::string> names;
    for (const auto& [character, control] : match.Roster()) names.insert(character->DisplayName);
    // Eight distinct names for eight characters, so the player's own name must also differ from
    // every name drawn.
    EXPECT_EQ(names.size(), 8u) << "the roster of eight has eight names";
    drawn.insert(names.begin(), names.end());
  }
  // The player's name isn't part of the list and would make the count one too high.
  drawn.erase("Me");
  EXPECT_EQ(drawn.size(), listSize) << "forty rosters of seven draw every name of the list, the last included";
}

// Each required reference of the match manager, missing before its first frame: one error names the
// component, its object and the field; the manager switches itself off, builds nothing and starts no match,
// and the frames go on.
TEST(LevelManagerReferencesTest, AMissingRequiredReferenceIsReportedOnceAndTheMatchNeverStarts) {
  struct Case {
    const char* field;
    // A plain function pointer; the lambdas below fit because they capture nothing and get the
    // match as an argument.
    void (*clear)(ChickMatch&);
  };
  const Case cases[] = {
      {"Bull", [](ChickMatch& m) { m.manager->Bull.Reset(); }},
      {"CamContainer", [](ChickMatch& m) { m.manager->CamContainer.Reset(); }},
      {"PlayerController", [](ChickMatch& m) { m.manager->PlayerController.Reset(); }},
      {"PlayerPrefab", [](ChickMatch& m) { m.manager->PlayerPrefab = nullptr; }},
      {"Chick", [](ChickMatch& m) { m.manager->Chick = nullptr; }},
      {"Bull's EatPlayers", [](ChickMatch& m) { m.bullEater->Destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ChickMatch match;
    // The reference is removed before the first frame, which is when the manager checks what it
    // needs and builds the roster.
    c.clear(match);
    LogCapture capture;
    match.Frames(2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    // The closing semicolon makes the match exact: without it, the case for Bull would also accept
    // the message about Bull's EatPlayers.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, std::string("LevelManager on 'LevelManager' is missing its ") + c.field +
                                                      ";"));
    EXPECT_FALSE(match.manager->Enabled());
    EXPECT_TRUE(match.Roster().empty());
    EXPECT_TRUE(match.playerSpawns.empty());
    EXPECT_TRUE(match.chickSpawns.empty());

    // Asking for a match on the switched-off manager gives a warning, not another error, and no
    // state follows however many frames run.
    match.manager->PlayGame();
    match.Frames(300);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "starts no match"));
    EXPECT_TRUE(match.states.empty()) << "no state is ever announced";
    EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "reported once, not per frame";
  }
}

TEST(LevelManagerReferencesTest, SeveralMissingReferencesAreNamedInOneError) {
  ChickMatch match;
  match.manager->Bull.Reset();
  match.manager->Chick = nullptr;
  LogCapture capture;
  match.Frames(1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  // The missing fields share one message, separated by commas with Bull ahead of Chick, and the
  // semicolon shows that nothing else was reported.
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is missing its Bull, Chick;"));
}

}  // namespace
}  // namespace tumble::test
