/*
 * Checks the order and timing of a match run by LevelManager, and what its MovePuppetCharacter
 * does to a puppet rig. In the match tests, RecordingManager logs its hooks and View logs the
 * events it receives into the same vector, so one list shows how hooks and events interleave.
 * Match owns the engine and steps it by a fixed frame time, which makes timers and frame numbers
 * predictable enough to compare with tables. The character tests build a KnockedOutRig instead and
 * use AtTeleport to read the rig from inside the Teleported event, which exposes the order of
 * steps within a single call.
 */
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/GameState.h"
#include "game/match/LevelManager.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "physics/PhysicsWorld.h"
#include "puppet/Muscle.h"
#include "puppet/MuscleDescription.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tumble {
namespace {

/// One line of what a match did: a hook call or an event delivery, with what the manager read then.
struct Entry {
  // The kind decides how announced is read: entries other than GameStateChanged leave it at Idle,
  // which there means "no argument" and not a state.
  enum class Kind { FirstActivation, PrepareGame, StartGame, StopGame, ChickCounterChanged, GameStateChanged };
  Kind kind = Kind::FirstActivation;
  GameState announced = GameState::Idle;  // the argument of GameStateChanged
  GameState current = GameState::Idle;    // CurrentState() at the time
  float timer = 0.0f;                     // Timer() at the time
  std::uint64_t frame = 0;
  double gameTime = 0.0;
};

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// kind. The "?" covers a value outside the enumerators.
const char* Name(Entry::Kind kind) {
  switch (kind) {
    case Entry::Kind::FirstActivation: return "OnFirstActivation";
    case Entry::Kind::PrepareGame: return "PrepareGame";
    case Entry::Kind::StartGame: return "StartGame";
    case Entry::Kind::StopGame: return "StopGame";
    case Entry::Kind::ChickCounterChanged: return "ChickCounterChanged";
    case Entry::Kind::GameStateChanged: return "GameStateChanged";
  }
  return "?";
}

/// Records its hooks; StartGame raises a counter event as the chick match's first bull choice does.
class RecordingManager : public LevelManager {
public:
  using LevelManager::CurrentState;
  using LevelManager::MovePuppetCharacter;
  using LevelManager::randomNames;

  // State, timer and clock are read at the moment of the call, not at the end of the frame. That
  // is how the log can tell a hook that runs before a state change from one that runs after it.
  void Record(Entry::Kind kind, GameState announced = GameState::Idle) {
    log.push_back({kind, announced, CurrentState(), Timer(), GetTime().FrameCount(), GetTime().GameTime()});
  }

  std::vector<Entry> log;
  // Kept as a member so that its address stays the same for the manager's lifetime; View compares
  // against that address.
  CharacterCounters bullChoice;

protected:
  void OnFirstActivation() override { Record(Entry::Kind::FirstActivation); }
  void PrepareGame() override { Record(Entry::Kind::PrepareGame); }
  void StartGame() override {
    // Recorded before the event is raised, so StartGame comes ahead of the ChickCounterChanged
    // entry that View adds during Raise.
    Record(Entry::Kind::StartGame);
    ChickCounterChanged.Raise(bullChoice);
  }
  void StopGame() override { Record(Entry::Kind::StopGame); }
};

/// Listens to the match like the interface does.
struct View {
  RecordingManager* manager = nullptr;
  // Starts true and can only turn false, so one wrong delivery is remembered. It would also stay
  // true with no delivery at all; the log comparison is what proves that the event arrived.
  bool tableWasLive = true;

  void OnGameStateChanged(GameState state) { manager->Record(Entry::Kind::GameStateChanged, state); }
  void OnChickCounterChanged(const LevelManager::CharacterCounters& table) {
    // Compares addresses, not contents: a listener has to receive the manager's own table, and an
    // equal copy would fail.
    tableWasLive = tableWasLive && &table == &manager->bullChoice;
    manager->Record(Entry::Kind::ChickCounterChanged);
  }
};

/// A scene with one manager and a view subscribed to it, run at a fixed frame time.
struct Match {
  // Subscribes before the first frame runs, so that View misses no announcement. PlayGame is left
  // to the test, which picks the frame.
  explicit Match(float frameSeconds) : frameTime(frameSeconds) {
    manager = &engine.GetScene().CreateObject("LevelManager").AddComponent<RecordingManager>();
    view.manager = manager;
    manager->GameStateChanged.Subscribe<&View::OnGameStateChanged>(view);
    manager->ChickCounterChanged.Subscribe<&View::OnChickCounterChanged>(view);
  }
  // Not copyable, because manager and view.manager point into this object's own engine; a copy
  // would still refer to the first one's scene.
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(frameTime);
  }
  /// The GameStateChanged entries, in order.
  std::vector<Entry> Announcements() const {
    std::vector<Entry> out;
    std::copy_if(manager->log.begin(), manager->log.end(), std::back_inserter(out),
                 [](const Entry& e) { return e.kind == Entry::Kind::GameStateChanged; });
    return out;
  }

  float frameTime;
  Engine engine;
  View view;
  RecordingManager* manager = nullptr;
};

// A size mismatch is reported without stopping, and the shared part is still compared, so a
// missing entry shows where the two logs part.
void ExpectLog(const std::vector<Entry>& actual, const std::vector<Entry>& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i << ": " << Name(expected[i].kind));
    // Making one side a std::string compares text instead of two char pointers, and a failure
    // prints the names.
    EXPECT_EQ(Name(actual[i].kind), std::string(Name(expected[i].kind)));
    EXPECT_EQ(actual[i].announced, expected[i].announced);
    EXPECT_EQ(actual[i].current, expected[i].current);
    EXPECT_EQ(actual[i].timer, expected[i].timer);
    EXPECT_EQ(actual[i].frame, expected[i].frame);
    EXPECT_DOUBLE_EQ(actual[i].gameTime, expected[i].gameTime);
  }
}

using K = Entry::Kind;
using S = GameState;

// Frames of 0.25 s count the timer exactly. PlayGame comes after frame 1, so the countdown's 3 s end in
// frame 13 and the 90 s of play in frame 373.
constexpr float kQuarter = 0.25f;
// The third column shows the order inside a transition. StartGame runs with the timer already at
// 90 but the state still Countdown, and StopGame runs while still in GamePlay; each
// GameStateChanged is sent once CurrentState() has the new value. The times follow from the frame:
// 13 * 0.25 = 3.25 and 373 * 0.25 = 93.25.
const std::vector<Entry> kFullMatch = {
    {K::FirstActivation, S::Idle, S::Idle, 0.0f, 1, 0.25},
    {K::PrepareGame, S::Idle, S::Idle, 3.0f, 1, 0.25},
    {K::GameStateChanged, S::Countdown, S::Countdown, 3.0f, 1, 0.25},
    {K::StartGame, S::Idle, S::Countdown, 90.0f, 13, 3.25},
    {K::ChickCounterChanged, S::Idle, S::Countdown, 90.0f, 13, 3.25},
    {K::GameStateChanged, S::GamePlay, S::GamePlay, 90.0f, 13, 3.25},
    {K::StopGame, S::Idle, S::GamePlay, 0.0f, 373, 93.25},
    {K::GameStateChanged, S::End, S::End, 0.0f, 373, 93.25},
};

TEST(LevelManagerTest, SequenceRunsCountdownPlayAndEndOnFrameTime) {
  Match match(kQuarter);
  match.Frames(1);
  match.manager->PlayGame();
  // What a countdown display reads after each frame.
  for (int frame = 2; frame <= 380; ++frame) {
    match.Frames(1);
    float expected = 0.0f;
    // Frame 2 is the first to count, giving 3 - 0.25 = 2.75, and frame 12 reads 0.25. Frame 13
    // would reach zero but already shows the full 90, so a display never reads 0 between countdown
    // and play.
    if (frame < 13) {
      expected = 3.0f - kQuarter * static_cast<float>(frame - 1);
    } else if (frame < 373) {
      expected = 90.0f - kQuarter * static_cast<float>(frame - 13);
    }
    // Stops at the first wrong frame, since one slip would otherwise repeat through hundreds of
    // later ones. Exact comparison works because multiples of 0.25 in this range have exact float
    // values.
    ASSERT_EQ(match.manager->Timer(), expected) << "after frame " << frame;
  }
  ExpectLog(match.manager->log, kFullMatch);
  EXPECT_TRUE(match.view.tableWasLive);
  EXPECT_EQ(match.manager->CurrentState(), GameState::End);
}

TEST(LevelManagerTest, NothingIsAnnouncedBeforePlayGame) {
  Match match(kQuarter);
  // 200 frames are 50 s, far beyond the 3 s countdown, so a match that started by itself would
  // show up in the log.
  match.Frames(200);
  EXPECT_EQ(match.manager->Timer(), 0.0f);
  EXPECT_EQ(match.manager->CurrentState(), GameState::Idle);
  ExpectLog(match.manager->log, {{K::FirstActivation, S::Idle, S::Idle, 0.0f, 1, 0.25}});
}

TEST(LevelManagerTest, ASecondPlayGameIsRefused) {
  struct Case {
    const char* name;
    int framesBeforeSecondCall;  // after the first PlayGame
  };
  // Counted from frame 1, the second calls come after frames 5, 101 and 401: with 2 s of countdown
  // left, well inside play, and past the end in frame 373.
  const Case cases[] = {
      {"during the countdown", 4},
      {"during play", 100},
      {"after the end", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match match(kQuarter);
    match.Frames(1);
    match.manager->PlayGame();
    match.Frames(c.framesBeforeSecondCall);
    LogCapture capture;
    match.manager->PlayGame();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already started"));
    // Brings each case to 401 frames in total, so the same full log must result: the refused call
    // neither restarts the match nor adds an entry.
    match.Frames(400 - c.framesBeforeSecondCall);
    ExpectLog(match.manager->log, kFullMatch);
  }
}

TEST(LevelManagerTest, PlayEndsInTheFirstFrameItsTimerIsZeroOrBelowAndKeepsThatValue) {
  struct Case {
    const char* name;
    float frameTime;
    float duration;
    std::uint64_t playFrame;  // GamePlay announced
    std::uint64_t endFrame;   // End announced
    float endTimer;
  };
  // With 0.4 s frames the countdown passes zero after 8 steps (3 - 3.2), so play is announced in
  // frame 9. One second of play then reads 0.6, 0.2 and -0.2, ending in frame 12. With a zero or
  // negative duration, play and end are both announced in frame 13.
  const Case cases[] = {
      {"steps that land on zero", 0.25f, 2.0f, 13, 21, 0.0f},
      {"a last step past zero", 0.4f, 1.0f, 9, 12, -0.2f},
      {"zero duration ends at once", 0.25f, 0.0f, 13, 13, 0.0f},
      {"negative duration ends at once, timer untouched", 0.25f, -1.0f, 13, 13, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match match(c.frameTime);
    match.manager->ChangeGameDuration(c.duration);
    match.Frames(1);
    match.manager->PlayGame();
    // Ten frames past the expected end, so that a late extra announcement or a timer that kept
    // counting would be caught below.
    match.Frames(static_cast<int>(c.endFrame) + 10);
    const std::vector<Entry> announced = match.Announcements();
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[0].announced, GameState::Countdown);
    EXPECT_EQ(announced[1].announced, GameState::GamePlay);
    EXPECT_EQ(announced[1].frame, c.playFrame);
    // Exact, because the timer is set to the duration on entering play: the countdown's overshoot
    // of 0.2 s in the 0.4 s case is not taken off it.
    EXPECT_EQ(announced[1].timer, c.duration);
    EXPECT_EQ(announced[2].announced, GameState::End);
    EXPECT_EQ(announced[2].frame, c.endFrame);
    // Needs a tolerance, as 0.4 has no exact float value and the subtractions leave a small
    // rounding error.
    EXPECT_NEAR(announced[2].timer, c.endTimer, 1e-5f);
    EXPECT_EQ(match.manager->Timer(), announced[2].timer);
  }
}

TEST(LevelManagerTest, ChangeGameDurationTakesEffectOnEnteringPlay) {
  struct Case {
    const char* name;
    int framesBeforeChange;  // after PlayGame; negative: before it
    float playTimer;         // timer as GamePlay is announced
    std::uint64_t endFrame;
  };
  // A duration of 2 s is 8 frames, so play that starts in frame 13 ends in frame 21. The last case
  // makes its change in frame 21, with 88 s still on the timer, and play goes on to frame 373.
  const Case cases[] = {
      {"before the match", -1, 2.0f, 21},
      {"during the countdown", 5, 2.0f, 21},
      {"during play the running timer stays", 20, 90.0f, 373},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match match(kQuarter);
    match.Frames(1);
    if (c.framesBeforeChange < 0) match.manager->ChangeGameDuration(2.0f);
    match.manager->PlayGame();
    if (c.framesBeforeChange >= 0) {
      match.Frames(c.framesBeforeChange);
      const float before = match.manager->Timer();
      match.manager->ChangeGameDuration(2.0f);
      // The call itself must not touch the timer now counting; in the countdown case that is 3 - 5
      // * 0.25 = 1.75.
      EXPECT_EQ(match.manager->Timer(), before);
    }
    match.Frames(400);
    const std::vector<Entry> announced = match.Announcements();
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[1].timer, c.playTimer);
    EXPECT_EQ(announced[2].frame, c.endFrame);
  }
}

TEST(LevelManagerTest, RandomNamesAreThirtyDistinctShortNames) {
  Match match(kQuarter);
  const std::vector<std::string>& names = match.manager->randomNames;
  EXPECT_EQ(names.size(), 30u);
  // A set drops duplicates, so equal sizes mean that no name occurs twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const std::string& name : names) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 8u) << name;
  }
}

// A rig as the character templates lay it out, with one muscle on the model's hips and an animator on the
// model, beside a manager. The rig starts knocked out: puppet Dead, behaviour Unpinned, the muscle off its
// bone.
struct KnockedOutRig {
  static constexpr glm::vec3 kHips{0.0f, 0.9f, 0.0f};

  KnockedOutRig() {
    auto controller = std::make_shared<AnimatorController>("Rig");
    for (const char* state : {"Idle", "Grounded Directional", "Kick Off"}) {
      auto clip = std::make_shared<AnimationClip>(state, 1.0f, true);
      clip->RotationKey("Hips", 0.0f, 0.0f, 0.0f, 0.0f);
      controller->AddState(state, clip);
    }
    Scene& scene = engine.GetScene();
    manager = &scene.CreateObject("LevelManager").AddComponent<RecordingManager>();
    {
      Scene::Build build(scene);
      rig = &scene.CreateObject("Rig");
      SceneObject& holder = scene.CreateObject("Behaviour", rig);
      behaviour = &scene.CreateObject("Balance", &holder).AddComponent<PuppetBehaviour>();
      puppet = &scene.CreateObject("Puppet", rig).AddComponent<Puppet>();
      behaviour->SetPuppet(puppet);
      SceneObject& characterObject = scene.CreateObject("Character", rig);
      character = &characterObject.AddComponent<CharacterThirdPerson>();
      model = &scene.CreateObject("Model", &characterObject);
      animator = &model->AddComponent<Animator>(controller);
      SceneObject& hips = scene.CreateObject("Hips", model);
      hips.SetLocalPosition(kHips);
      muscle.name = "Pelvis";
      muscle.target = &hips;
      muscle.shape.kind = ColliderShape::Kind::Box;
      muscle.shape.halfExtents = glm::vec3(0.15f, 0.1f, 0.1f);
      muscle.mass = 10.0f;
      rigParts = &rig->AddComponent<CharacterRig>();
      rigParts->SetParts({.behaviour = behaviour, .puppet = puppet, .character = character, .animator = animator});
    }
    built = puppet->Build({&muscle, 1}, *model);
    // An ASSERT cannot be used in a constructor, so a failed build is only flagged here. Tests
    // must assert built before they use the rig, because Pelvis() takes the first muscle and needs
    // one to exist.
    if (!built) return;
    puppet->SetState(PuppetState::Dead);
    behaviour->SetState(PuppetBehaviour::State::Unpinned);
    Muscle& pelvis = Pelvis();
    // Puts the muscle about 0.6 units off its bone, far more than the 1e-5 tolerance used later. A
    // teleport that merely carried the muscle along with the model would keep this gap and fail.
    pelvis.Object().SetPosition(pelvis.TargetPosition() + glm::vec3(0.3f, -0.5f, 0.2f));
  }
  KnockedOutRig(const KnockedOutRig&) = delete;
  KnockedOutRig& operator=(const KnockedOutRig&) = delete;

  Muscle& Pelvis() const { return *puppet->Muscles().front(); }

  // Declaration order matters: physics and animation are constructed from engine, so it must come
  // first. They also exist before the constructor body starts to build the rig.
  Engine engine;
  PhysicsWorld physics{engine};
  AnimationSystem animation{engine};
  MuscleDescription muscle;
  bool built = false;
  RecordingManager* manager = nullptr;
  SceneObject* rig = nullptr;
  CharacterRig* rigParts = nullptr;
  PuppetBehaviour* behaviour = nullptr;
  Puppet* puppet = nullptr;
  CharacterThirdPerson* character = nullptr;
  SceneObject* model = nullptr;
  Animator* animator = nullptr;
};

/// What the rig reads when the puppet announces its teleport.
struct AtTeleport {
  const KnockedOutRig* rig = nullptr;
  int calls = 0;
  PuppetState life = PuppetState::Dead;
  std::string animation;
  float normalizedTime = -1.0f;
  PuppetBehaviour::State balance = PuppetBehaviour::State::Unpinned;
  PuppetMode mode = PuppetMode::Disabled;

  void OnTeleported() {
    ++calls;
    life = rig->puppet->State();
    animation = rig->animator->CurrentStateName();
    normalizedTime = rig->animator->NormalizedTime();
    balance = rig->behaviour->GetState();
    mode = rig->puppet->Mode();
  }
};

TEST(MovePuppetCharacterTest, RevivesPlaysFromTheStartPinsTeleportsOntoTheBonesThenSetsTheMode) {
  struct Case {
    const char* name;
    PuppetMode before;
    const char* playingBefore;  // played half-way before the call
    PuppetMode mode;
    const char* animation;
  };
  // Each case starts in a mode other than the requested one, so the mode seen during the teleport
  // tells whether it was set before or after. The second case asks for the state already playing,
  // which must go back to its start.
  const Case cases[] = {
      {"chick match: back to active, another state", PuppetMode::Kinematic, "Idle", PuppetMode::Active,
       "Grounded Directional"},
      {"soccer: kinematic, the state already playing restarts", PuppetMode::Active, "Kick Off",
       PuppetMode::Kinematic, "Kick Off"},
  };
  const glm::vec3 position(4.0f, 0.5f, -3.0f);
  const glm::quat rotation = Euler(0.0f, 90.0f, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KnockedOutRig rig;
    ASSERT_TRUE(rig.built);
    rig.puppet->SetMode(c.before);
    // Half-way through the clip, so a normalized time of 0 during the teleport can only come from
    // a restart.
    rig.animator->Play(c.playingBefore, 0, 0.5f);
    AtTeleport seen;
    seen.rig = &rig;
    rig.puppet->Teleported.Subscribe<&AtTeleport::OnTeleported>(seen);

    rig.manager->MovePuppetCharacter(*rig.character, position, rotation, c.mode, c.animation);

    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.life, PuppetState::Alive);
    EXPECT_EQ(seen.animation, c.animation);
    EXPECT_EQ(seen.normalizedTime, 0.0f);
    EXPECT_EQ(seen.balance, PuppetBehaviour::State::Puppet);
    EXPECT_EQ(seen.mode, c.before) << "the mode is set after the teleport";
    EXPECT_EQ(rig.puppet->Mode(), c.mode);
    EXPECT_LT(glm::distance(rig.model->Position(), position), 1e-5f);
    EXPECT_LT(Angle(rig.model->Rotation(), rotation), 1e-2f);
    const Muscle& pelvis = rig.Pelvis();
    EXPECT_LT(glm::distance(pelvis.TargetPosition(), position + rotation * KnockedOutRig::kHips), 1e-5f);
    EXPECT_LT(glm::distance(pelvis.Object().Position(), pelvis.TargetPosition()), 1e-5f)
        << "the muscles go onto their bones, not along with the model";
    // seen is declared after rig and so is destroyed first; unsubscribing ends the puppet's link
    // to it before that happens.
    rig.puppet->Teleported.Unsubscribe<&AtTeleport::OnTeleported>(seen);
  }
}

TEST(MovePuppetCharacterTest, ACharacterWithoutARigOrAPuppetIsReportedAndLeftAlone) {
  struct Case {
    const char* name;
    bool detach;       // the character's object moved out of its rig, to the scene root
    bool behaviourUp;  // the rig was given no puppet behaviour
  };
  const Case cases[] = {
      {"no rig", true, false},
      {"a rig without a puppet behaviour", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KnockedOutRig rig;
    ASSERT_TRUE(rig.built);
    if (c.detach) rig.character->Object().SetParent(nullptr);
    if (c.behaviourUp) {
      // Leaving .behaviour out of the initializer gives that part its default value, while the
      // other three parts stay as they were.
      rig.rigParts->SetParts({.puppet = rig.puppet, .character = rig.character, .animator = rig.animator});
    }
    // Read after the detaching, so that a shift caused by the change of parent would not be blamed
    // on MovePuppetCharacter.
    const glm::vec3 modelBefore = rig.model->Position();
    LogCapture capture;
    rig.manager->MovePuppetCharacter(*rig.character, {5.0f, 0.0f, 5.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                     PuppetMode::Active, "Grounded Directional");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "has no rig with a puppet behaviour"));
    // The rig must stay as it was built: still Dead, in Idle although the call asked for another
    // state, and at exactly the same position. A check made after the revive or the Play would
    // fail here.
    EXPECT_EQ(rig.puppet->State(), PuppetState::Dead);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Idle");
    EXPECT_EQ(rig.model->Position(), modelBefore);
  }
}

}  // namespace
}  // namespace tumble
