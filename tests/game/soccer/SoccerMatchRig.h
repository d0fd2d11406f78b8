/*
 * Builds a whole soccer match in memory for tests, so the real match manager can be driven frame
 * by frame without assets on disk. The constructor registers code-built templates first, then
 * fills the scene, and last hands pointers to everything to the manager and subscribes to its
 * state changes. A test then calls KickOff to reach play, raises events such as BallInto, advances
 * time with Frames and reads the counters and recorded states. The engine's scene holds the
 * objects, while the rig keeps plain pointers to them and must outlive every build callback,
 * because those capture it.
 */
#pragma once

#include "game/match/ChickMatchRig.h"

#include "game/characters/LocalPlayers.h"
#include "game/fx/FXManager.h"
#include "game/fx/SelfDestroyAfterNSecs.h"
#include "game/match/DispatchEventOnObjectHit.h"
#include "game/match/RememberPlayers.h"
#include "game/services/AnalyticsManager.h"
#include "game/movers/AlignToTarget.h"
#include "game/movers/Spinner.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeData.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UnlockConditionAlwaysTrue.h"
#include "game/soccer/UnlockConditionFutureUpdate.h"
#include "game/soccer/UserControlSoccerAI.h"

#include "engine/Resources.h"

#include <string>
#include <vector>

namespace tumble::test {

// The ids are not positions in the catalogue: 5 sits at index 0 and 8 at index 1, so code that
// mixes up an id and an index shows up in a test. The ball ids 2 and 6 work the same way.
inline constexpr int kUnlockedCharacterId = 5;
inline constexpr int kLockedCharacterId = 8;
inline constexpr int kFirstBallId = 2;
inline constexpr int kLockedBallId = 6;
// Differs from the 0.5 a ball definition gets when it names no mass, so a test can tell a mass
// taken from the catalogue from the default.
inline constexpr float kBallMass = 0.8f;

/// A small soccer match, headless, at 1/60 s frames: a floor, two goals with their markers, the ball body
/// and its look template, the save data and a catalogue of two characters (the first open, the second
/// locked) and two balls, the camera rig, teams of `redSize` and `blueSize` characters on their kick-off
/// spots, the human's control source, the local players (none joined) and an effects manager whose emoji and
/// confetti are counted. Every
/// inner state change is recorded with the game time.
class SoccerMatch {
public:
  explicit SoccerMatch(int redSize = 3, int blueSize = 3, std::uint32_t seed = 3) : engine(EngineOptions{.seed = seed}) {
    controller = std::make_shared<AnimatorController>("Rig");
    // Each state gets a clip of its own name that keys only "Hips", the one bone BuildCharacter
    // creates under the model. The two names have to stay the same for the key to find its bone.
    for (const char* state : {"Idle", "Grounded Directional", "Victory", "Defeat"}) {
      auto clip = std::make_shared<AnimationClip>(state, 1.0f, true);
      clip->RotationKey("Hips", 0.0f, 0.0f, 0.0f, 0.0f);
      controller->AddState(state, clip);
    }
    // The character body is on the animation layer and its puppet on the ragdoll layer, in the
    // same place. With collision between the layers left on, the two halves of one rig could push
    // each other apart.
    physics.SetLayerCollision(Constants::LayerAnimation, Constants::LayerRagdoll, false);
    character.name = "Footballer";
    // The callback runs at each instantiation, not here, so it may use members that are filled in
    // later, but it ties the template to this very object.
    character.build = [this](SceneObject& root) { BuildCharacter(root); };
    engine.GetResources().Register("Test/Footballer", character);
    ballLook.name = "BallLook";
    ballLook.build = [](SceneObject& root) { root.AddComponent<SphereCollider>().SetRadius(0.25f); };
    engine.GetResources().Register("Test/Ball", ballLook);
    analytics.name = "AnalyticsManager";
    analytics.build = [](SceneObject& root) { root.AddComponent<AnalyticsManager>(); };
    engine.GetResources().Register("AnalyticsManager", analytics);
    // An empty build gives an effect that is a bare object. The happy and angry ones are replaced
    // further down by builds that count.
    for (Template* effect : {&happy, &angry, &confettiOverlay}) effect->build = [](SceneObject&) {};
    spawn.name = "Spawn";
    // Each instance bumps the counter as it is built and removes itself after half a second, so
    // `spawns` is a running total and not the number now alive.
    spawn.build = [this](SceneObject& root) {
      ++spawns;
      root.AddComponent<SelfDestroyAfterNSecs>().NSecs = 0.5f;
    };

    Scene& scene = engine.GetScene();
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetPosition({0.0f, -0.5f, 0.0f});
    // One metre thick and centred at y = -0.5, so the top surface lies at y = 0, the height of the
    // team spots.
    floor.AddComponent<BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});

    save = &scene.CreateObject("SaveData").AddComponent<SoccerModeSaveData>();
    SceneObject& catalogueObject = scene.CreateObject("Catalogue");
    auto& open = catalogueObject.AddComponent<UnlockConditionAlwaysTrue>();
    auto& locked = catalogueObject.AddComponent<UnlockConditionFutureUpdate>();
    catalogue = &catalogueObject.AddComponent<SoccerModeData>();
    // Both characters use the same template and differ only in id and unlock condition, so a test
    // of locking is not affected by what the character looks like.
    catalogue->AvailableCharacters = {
        SoccerModeData::CharacterData({.id = kUnlockedCharacterId, .prefabPath = "Test/Footballer", .unlockCondition = &open}),
        SoccerModeData::CharacterData({.id = kLockedCharacterId, .prefabPath = "Test/Footballer", .unlockCondition = &locked})};
    catalogue->AvailalbleBalls = {
        SoccerModeData::BallData({.id = kFirstBallId, .unlockCondition = &open, .mass = kBallMass, .prefabPath = "Test/Ball"}),
        SoccerModeData::BallData({.id = kLockedBallId, .unlockCondition = &locked, .prefabPath = "Test/Ball"})};

    SceneObject& effects = scene.CreateObject("Effects");
    overlay = &scene.CreateObject("UiConfetti");
    overlay->SetActive(false);
    fx = &effects.AddComponent<FXManager>();
    fx->container = &effects;
    fx->emojiHappy = &happy;
    fx->emojiAngry = &angry;
    fx->uiConfettiFX = overlay;
    // These builds count instances only, so a test reads how many emoji were shown without looking
    // for them in the scene.
    happy.build = [this](SceneObject&) { ++happyEmoji; };
    angry.build = [this](SceneObject&) { ++angryEmoji; };

    ball = &scene.CreateObject("Ball");
    // The look template's sphere has a radius of 0.25, so a centre at 0.3 leaves 0.05 m between it
    // and the floor. The body made here has no collider of its own.
    ball->SetPosition({0.0f, 0.3f, 0.0f});
    ball->AddComponent<RigidBody>();
    ball->AddComponent<RememberPlayers>();
    ballMarker = &scene.CreateObject("BallMarker");
    // The red side defends negative z and the blue side positive z, so a ball in `theirGoal` is a
    // point for red.
    myGoal = &MakeGoal("MyGoal", -12.0f);
    theirGoal = &MakeGoal("TheirGoal", 12.0f);
    myMarker = &scene.CreateObject("MyGoalMarker");
    myMarker->SetPosition({0.0f, 0.5f, -12.0f});
    theirMarker = &scene.CreateObject("TheirGoalMarker");
    theirMarker->SetPosition({0.0f, 0.5f, 12.0f});

    camera = &scene.CreateObject("CamContainer");
    // The target is the container itself, so the component has a target from the start and no
    // other place to go to.
    camera->AddComponent<AlignToTarget>().TargetTransform = camera;
    players = &scene.CreateObject("Players");
    playerSpot = &scene.CreateObject("PlayerSpot");
    // Equal to the first red spot computed below: for i = 0 that is (0, 0, -4).
    playerSpot->SetPose({0.0f, 0.0f, -4.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    humanControl = &scene.CreateObject("PlayerInput").AddComponent<UserControlThirdPerson>();

    SceneObject& managerObject = scene.CreateObject("LevelManagerSoccerMode");
    manager = &managerObject.AddComponent<LevelManagerSoccerMode>();
    for (int i = 0; i < redSize; ++i) {
      const glm::vec3 at{2.0f * static_cast<float>(i), 0.0f, -4.0f - static_cast<float>(i)};
      // Slot 0 stays null while its kick-off spot is still added, which keeps both lists equally
      // long. With three players the red spots are (0, 0, -4), (2, 0, -5) and (4, 0, -6), and only
      // the last two start with a character.
      manager->redTeam.emplace_back(i == 0 ? nullptr : &Instantiate(at));
      manager->initialTransformRedTeam.emplace_back(&Spot("RedSpot", at));
    }
    for (int i = 0; i < blueSize; ++i) {
      const glm::vec3 at{2.0f * static_cast<float>(i), 0.0f, 4.0f + static_cast<float>(i)};
      manager->blueTeam.emplace_back(&Instantiate(at));
      manager->initialTransformBlueTeam.emplace_back(&Spot("BlueSpot", at));
    }
    manager->soccerBall = ball;
    manager->mySideGoal = myGoal;
    manager->mySideGoalMarker = myMarker;
    manager->theirSideGoal = theirGoal;
    manager->theirSideGoalMarker = theirMarker;
    manager->spawningEffect = &spawn;
    manager->soccerBallMarker = ballMarker;
    manager->playersInitialPosition = playerSpot;
    manager->playersContainer = players;
    manager->cameraContainer = camera;
    manager->PlayerController = humanControl;
    // Subscribed before any frame has run, so `innerStates` also holds the changes on the way to
    // the first kick-off.
    manager->GamePlayStateChanged.Subscribe<&SoccerMatch::OnInnerState>(*this);
  }
  // Build callbacks and the state subscription hold the address of this object, and a copy would
  // leave them pointing at the old one.
  SoccerMatch(const SoccerMatch&) = delete;
  SoccerMatch& operator=(const SoccerMatch&) = delete;

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  double Now() const { return engine.GetTime().GameTime(); }
  /// The first frame, the match started, and run into its first Playing.
  bool KickOff() {
    // The opening frame is skipped when the test has already run one, which lets it note the time
    // just before PlayGame.
    if (engine.FrameCount() == 0) Frames(1);
    manager->PlayGame();
    // The limit of 400 frames is about 6.7 s of game time. A match that never reaches play makes
    // this return false instead of hanging the test, so callers should assert the result.
    for (int i = 0; i < 400 && manager->CurrentGameplayState() != LevelManagerSoccerMode::GameplayState::Playing; ++i) {
      Frames(1);
    }
    return manager->CurrentGameplayState() == LevelManagerSoccerMode::GameplayState::Playing;
  }
  /// A touch of the ball in a goal, as its contact relay reports it.
  void BallInto(SceneObject& goal) { goal.GetComponent<DispatchEventOnObjectHit>()->TargetObjectHit(); }

  static PuppetBehaviour& BehaviourOf(const CharacterThirdPerson& character) {
    return *CharacterRig::Of(character.Object())->Behaviour();
  }
  static const Animator& AnimatorOf(const CharacterThirdPerson& character) {
    return *CharacterRig::Of(character.Object())->ModelAnimator();
  }

  std::shared_ptr<AnimatorController> controller;
  Template character;
  Template ballLook;
  Template analytics;
  Template happy, angry, confettiOverlay, spawn;
  // Declared after the controller and templates and before the systems that take it. Members are
  // destroyed in reverse, so the systems go first, then the engine with its scene, and the
  // templates last.
  Engine engine;
  PhysicsWorld physics{engine};
  AnimationSystem animation{engine};
  LocalPlayers locals{engine};  // no one joined unless a test joins them before KickOff

  // Plain pointers to things in the scene, set once by the constructor. They hold only as long as
  // that scene is not replaced.
  SoccerModeSaveData* save = nullptr;
  SoccerModeData* catalogue = nullptr;
  FXManager* fx = nullptr;
  SceneObject* overlay = nullptr;
  SceneObject* ball = nullptr;
  SceneObject* ballMarker = nullptr;
  SceneObject* myGoal = nullptr;
  SceneObject* theirGoal = nullptr;
  SceneObject* myMarker = nullptr;
  SceneObject* theirMarker = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* players = nullptr;
  SceneObject* playerSpot = nullptr;
  UserControlThirdPerson* humanControl = nullptr;
  LevelManagerSoccerMode* manager = nullptr;
  int happyEmoji = 0;
  int angryEmoji = 0;
  int spawns = 0;
  // Every change with its game time, in the order it was announced.
  std::vector<std::pair<LevelManagerSoccerMode::GameplayState, double>> innerStates;

private:
  void OnInnerState(LevelManagerSoccerMode::GameplayState state) { innerStates.emplace_back(state, Now()); }

  SceneObject& MakeGoal(const char* name, float z) {
    SceneObject& goal = engine.GetScene().CreateObject(name);
    goal.SetPosition({0.0f, 1.0f, z});
    auto& volume = goal.AddComponent<BoxCollider>();
    // Two metres high around a centre at y = 1, so the volume reaches from the floor to y = 2. As
    // a trigger it reports the ball without stopping it.
    volume.SetSize({6.0f, 2.0f, 1.0f});
    volume.SetTrigger(true);
    return goal;
  }
  SceneObject& Spot(const char* name, const glm::vec3& at) {
    SceneObject& spot = engine.GetScene().CreateObject(name);
    spot.SetPosition(at);
    return spot;
  }
  CharacterThirdPerson& Instantiate(const glm::vec3& at) {
    SceneObject& root = engine.GetScene().Instantiate(character, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Works because BuildCharacter ends by putting the rig component on the root with its parts
    // set. A build that left it out would fail here.
    return *root.GetComponent<CharacterRig>()->Character();
  }

  /// A rig as the game's templates lay it out, with one muscle on the hips (TestRig builds it).
  void BuildCharacter(SceneObject& root) {
    Scene& scene = root.GetScene();
    SceneObject& holder = scene.CreateObject("Behaviour", &root);
    auto& behaviour = scene.CreateObject("Balance", &holder).AddComponent<PuppetBehaviour>();
    SceneObject& puppetObject = scene.CreateObject("Puppet", &root);
    puppetObject.SetLayer(Constants::LayerRagdoll);
    // Has to come before SetParts below, which reads the puppet back through `behaviour.Target()`.
    behaviour.SetPuppet(&puppetObject.AddComponent<Puppet>());
    SceneObject& body = scene.CreateObject("Character", &root);
    body.SetTag(std::string(Constants::TagPlayer));
    body.SetLayer(Constants::LayerAnimation);
    auto& capsule = body.AddComponent<CapsuleCollider>();
    capsule.SetRadius(kPlayerRadius);
    capsule.SetHeight(1.8f);
    // Half of the 1.8 m height, which puts the bottom of the capsule at the body's origin, so a
    // character placed at y = 0 stands on the floor.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    body.AddComponent<RigidBody>().SetMass(kMuscleMass);
    SceneObject& model = scene.CreateObject("Model", &body);
    auto& animator = model.AddComponent<Animator>(controller);
    scene.CreateObject("Hips", &model).SetLocalPosition(kHips);
    body.AddComponent<UserControlIdle>();
    auto& self = body.AddComponent<CharacterPuppet>();
    self.groundLayers = LayerMask(0);
    // Comes last because it needs the addresses of parts created in all the steps above.
    root.AddComponent<TestRig>().SetParts(
        {.behaviour = &behaviour, .puppet = behaviour.Target(), .character = &self, .animator = &animator});
  }
};

}  // namespace tumble::test
