#pragma once

#include "game/characters/CharacterPuppet.h"
#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/UserControlAI.h"
#include "game/characters/UserControlIdle.h"
#include "game/characters/UserControlThirdPerson.h"
#include "game/match/Constants.h"
#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/Eatable.h"
#include "game/match/EatableOnUnpin.h"
#include "game/match/GameState.h"
#include "game/match/LevelManager.h"
#include "game/match/LevelManagerBullsMode.h"

#include "animation/AnimationClip.h"
#include "animation/AnimationSystem.h"
#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Subscription.h"
#include "engine/Template.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "puppet/Muscle.h"
#include "puppet/MuscleDescription.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"
#include "sdk/Haptics.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumble::test {

inline constexpr float kFrame = 1.0f / 60.0f;
/// The roster template's own height: where characters spawn and respawn, just above the floor.
inline constexpr float kPlayerHeight = 0.2f;
/// The chick template's own height.
inline constexpr float kChickHeight = 0.1f;
/// A roster capsule's radius, which is also its chick zone's.
inline constexpr float kPlayerRadius = 0.3f;
inline constexpr float kChickRadius = 0.15f;
/// The bull's box collider; the eat zone's half-extents are this size.
inline constexpr glm::vec3 kBullBox{0.8f, 1.0f, 0.8f};
/// Where the hidden bull waits, off the stage.
inline constexpr glm::vec3 kBullHome{40.0f, 0.0f, 40.0f};
inline constexpr float kMuscleMass = 10.0f;
inline constexpr glm::vec3 kHips{0.0f, 0.9f, 0.0f};
/// The camera rig's pose under whatever it follows.
inline constexpr glm::vec3 kCameraLocal{0.0f, 4.0f, -6.0f};
inline const glm::quat kCameraTilt = Euler(30.0f, 0.0f, 0.0f);
/// The search radius and result slots of the computer control source, mirrored to predict its heading.
inline constexpr float kAiRange = 30.0f;
inline constexpr std::size_t kAiSlots = 20;

/// The chick match with its protected name list open, remembering the engine's random state as play
/// begins so that a test can replay the first bull choice.
class RosterManager : public LevelManager {
public:
  using LevelManager::randomNames;

  std::optional<Random::State> atStart;

protected:
  void StartGame() override {
    atStart = GetRandom().GetState();
    LevelManager::StartGame();
  }
};

/// The rig of a test character: builds the puppet's one muscle on the model's hips once the rig exists, and
/// keeps the character object under the model whenever the puppet moves it, as the game's rigs do. It
/// listens for the rig's whole life, hidden or not, because the match teleports hidden rigs.
class TestRig : public CharacterRig {
protected:
  void OnCreation() override {
    Puppet* puppet = GetPuppet();
    SceneObject& character = Character()->Object();
    SceneObject& model = ModelAnimator()->Object();
    MuscleDescription pelvis;
    pelvis.name = "Pelvis";
    pelvis.target = model.FindChild("Hips");
    pelvis.shape.kind = ColliderShape::Kind::Box;
    pelvis.shape.halfExtents = glm::vec3(0.15f, 0.1f, 0.1f);
    pelvis.mass = kMuscleMass;
    if (!puppet->Build({&pelvis, 1}, model)) return;
    SetRootMuscle(puppet->Muscles().front());
    if (RigidBody* body = character.GetComponent<RigidBody>()) body->IgnoreCollisionWith(RootMuscle()->Body());
    teleports.Set<&TestRig::OnTeleported>(*puppet, &Puppet::Teleported, *this);
  }

private:
  void OnTeleported() {
    SceneObject& character = Character()->Object();
    SceneObject& model = ModelAnimator()->Object();
    character.SetPose(model.Position(), model.Rotation());
    model.SetLocalPose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (RigidBody* body = character.GetComponent<RigidBody>()) body->SetVelocity(glm::vec3(0.0f));
  }

  Subscription<Puppet> teleports;
};

struct MatchOptions {
  std::uint32_t seed = 11;
  bool bullsMode = false;
  /// Roster characters carry the lose-balance relay.
  bool relay = true;
  /// Replaces the manager's display names when not empty.
  std::vector<std::string> names;
  float gameDuration = 30.0f;
};

/// A template instance as it was placed.
struct Spawn {
  Ref<SceneObject> root;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t frame = 0;
};

/// One raise of a counter event, with what the arena held then.
struct CounterRaise {
  enum class Kind { Chick, Smash };
  Kind kind = Kind::Chick;
  std::vector<std::pair<CharacterThirdPerson*, std::int32_t>> table;
  bool live = false;     // the manager's own table, not a copy
  int edibleChicks = 0;  // chicks that could still be eaten at the time
  std::uint64_t frame = 0;
};

/// A chick match on a floor, headless, at 1/60 s frames: light roster, bull and chick templates laid out as
/// the game's, a bull parked off the stage, the camera rig, the human's control source and the match
/// manager, with every counter event and state change recorded. Nothing has run until the first frame.
class ChickMatch {
public:
  explicit ChickMatch(MatchOptions matchOptions = {})
      : options(std::move(matchOptions)), engine(EngineOptions{.seed = options.seed}) {
    controller = std::make_shared<AnimatorController>("Rig");
    for (const char* state : {"Idle", "Grounded Directional"}) {
      auto clip = std::make_shared<AnimationClip>(state, 1.0f, true);
      clip->RotationKey("Hips", 0.0f, 0.0f, 0.0f, 0.0f);
      controller->AddState(state, clip);
    }
    physics.SetLayerCollision(Constants::LayerAnimation, Constants::LayerRagdoll, false);
    MakeTemplates();

    Scene& scene = engine.GetScene();
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider>().SetSize({300.0f, 1.0f, 300.0f});

    SceneObject& bullRoot = scene.Instantiate(bullPrefab, kBullHome, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    bull = bullRoot.GetComponent<CharacterRig>()->Character();
    bullEater = bull->GetComponent<EatPlayers>();

    camera = &scene.CreateObject("CamContainer");
    camera->SetLocalPose(kCameraLocal, kCameraTilt);
    player = &scene.CreateObject("PlayerInput").AddComponent<UserControlThirdPerson>();

    SceneObject& managerObject = scene.CreateObject("LevelManager");
    if (options.bullsMode) {
      bullsMode = &managerObject.AddComponent<LevelManagerBullsMode>();
      manager = bullsMode;
    } else {
      recorder = &managerObject.AddComponent<RosterManager>();
      if (!options.names.empty()) recorder->randomNames = options.names;
      manager = recorder;
    }
    manager->Bull = bull;
    manager->CamContainer = camera;
    manager->PlayerController = player;
    manager->PlayerPrefab = &playerPrefab;
    manager->Chick = &chickPrefab;
    manager->ChangeGameDuration(options.gameDuration);
    manager->ChickCounterChanged.Subscribe<&ChickMatch::OnChickCounter>(*this);
    manager->SmashCounterChanged.Subscribe<&ChickMatch::OnSmashCounter>(*this);
    manager->GameStateChanged.Subscribe<&ChickMatch::OnGameState>(*this);
  }
  ChickMatch(const ChickMatch&) = delete;
  ChickMatch& operator=(const ChickMatch&) = delete;

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
  }
  std::uint64_t Frame() const { return engine.FrameCount(); }
  double Now() const { return engine.GetTime().GameTime(); }

  /// Runs frames until the match announces `state`; false when it has not within `limit` frames.
  bool RunUntil(GameState state, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (Announced(state)) return true;
      Frames(1);
    }
    return Announced(state);
  }
  /// The first frame (the roster is built), the match started, and run into GamePlay.
  bool Play() {
    if (Frame() == 0) Frames(1);
    manager->PlayGame();
    return RunUntil(GameState::GamePlay);
  }
  bool Announced(GameState state) const {
    for (const auto& [announced, time] : states) {
      if (announced == state) return true;
    }
    return false;
  }
  /// Game time at which `state` was announced.
  double AnnouncedAt(GameState state) const {
    for (const auto& [announced, time] : states) {
      if (announced == state) return time;
    }
    return -1.0;
  }

  const LevelManager::CharacterControllers& Roster() const { return manager->AllCharactersAndControllers(); }
  CharacterThirdPerson& Character(std::size_t index) const { return *Roster().at(index).first.Get(); }
  CharacterThirdPerson& Human() const { return Character(0); }
  CharacterThirdPerson* Owner() const { return manager->CurrentBullOwner(); }
  /// The roster control source of `character`, or nullptr.
  UserControlThirdPerson* ControlOf(const CharacterThirdPerson& character) const {
    for (const auto& [who, control] : Roster()) {
      if (who.Get() == &character) return control.Get();
    }
    return nullptr;
  }
  UserControlAI* AiOf(const CharacterThirdPerson& character) const {
    return dynamic_cast<UserControlAI*>(ControlOf(character));
  }
  /// The first computer character that is neither the bull's owner nor in `besides`.
  CharacterThirdPerson& ComputerCharacter(std::initializer_list<const CharacterThirdPerson*> besides = {}) const {
    for (std::size_t i = 1; i < Roster().size(); ++i) {
      CharacterThirdPerson& candidate = Character(i);
      bool excluded = &candidate == Owner();
      for (const CharacterThirdPerson* other : besides) excluded = excluded || other == &candidate;
      if (!excluded) return candidate;
    }
    return Character(1);
  }

  static CharacterRig& RigOf(const CharacterThirdPerson& character) { return *CharacterRig::Of(character.Object()); }
  static bool RigActive(const CharacterThirdPerson& character) { return RigOf(character).Object().ActiveSelf(); }
  static UserControlThirdPerson* IdleOf(const CharacterThirdPerson& character) {
    return character.GetComponent<UserControlIdle>();
  }
  static PuppetBehaviour& BehaviourOf(const CharacterThirdPerson& character) { return *RigOf(character).Behaviour(); }
  static Puppet& PuppetOf(const CharacterThirdPerson& character) { return *RigOf(character).GetPuppet(); }
  static RigidBody& RootMuscleOf(const CharacterThirdPerson& character) { return *RigOf(character).RootBody(); }

  /// A character's chick counter; -1 without an entry.
  std::int32_t ChicksOf(const CharacterThirdPerson& character) const {
    return Find(manager->ChickCounterTable(), character);
  }
  std::int32_t SmashesOf(const CharacterThirdPerson& character) const {
    return Find(manager->SmashCounterTable(), character);
  }

  /// The eatables of the chicks that can still be eaten, in scene order.
  std::vector<Eatable*> EdibleChicks() {
    std::vector<SceneObject*> found;
    engine.GetScene().FindAllWithTag(Constants::TagChick, found);
    std::vector<Eatable*> out;
    for (SceneObject* object : found) {
      Eatable* eatable = object->GetComponent<Eatable>();
      if (eatable != nullptr && !object->IsDestroying() && eatable->CanEat()) out.push_back(eatable);
    }
    return out;
  }
  /// A chick to eat: the first edible one, waiting up to two seconds for the spawner when there is none.
  Eatable* AnyChick() {
    for (int i = 0; i < 120 && EdibleChicks().empty(); ++i) Frames(1);
    const std::vector<Eatable*> chicks = EdibleChicks();
    return chicks.empty() ? nullptr : chicks.front();
  }
  /// Puts a chick inside `eater`'s zone and runs one frame; true when that chick was eaten and removed.
  bool FeedByOverlap(const CharacterThirdPerson& eater) {
    Eatable* chick = AnyChick();
    if (chick == nullptr) return false;
    const Ref<SceneObject> root = chick->Object().Parent();
    chick->Object().SetPosition(eater.Object().Position() + glm::vec3(0.1f, 0.0f, 0.05f));
    Frames(1);
    return !root;
  }
  /// A meal as the character's eater makes it: the chick eaten, then the eater's report.
  bool FeedByEvent(const CharacterThirdPerson& eater) {
    Eatable* chick = AnyChick();
    if (chick == nullptr) return false;
    chick->Eat();
    eater.GetComponent<EatChicks>()->EatSomething.Raise(eater.Object(), *chick);
    return true;
  }
  /// Feeds `who` by its eater's reports until it owns the bull.
  bool MakeOwner(const CharacterThirdPerson& who) {
    for (int meal = 0; meal < 3 && Owner() != &who; ++meal) {
      if (!FeedByEvent(who)) return false;
    }
    return Owner() == &who;
  }
  /// A meal of the bull as its eater makes it.
  void BullEats(const CharacterThirdPerson& victim) {
    auto& eatable = *victim.GetComponent<EatableOnUnpin>();
    eatable.Eat();
    bullEater->EatSomething.Raise(bull->Object(), eatable);
  }
  /// Stands `victim` inside the bull's eat zone, clear of the bull's capsule, on the side farthest from any
  /// chick so that it eats none there.
  void IntoBullZone(const CharacterThirdPerson& victim) {
    const SceneObject& at = bull->Object();
    const std::vector<Eatable*> chicks = EdibleChicks();
    glm::vec3 best = at.Position();
    float bestClearance = -1.0f;
    for (const glm::vec3& side : {at.Right(), -at.Right(), at.Forward(), -at.Forward()}) {
      const glm::vec3 spot = at.Position() + side * 0.7f;
      float clearance = std::numeric_limits<float>::max();
      for (const Eatable* chick : chicks) clearance = std::fmin(clearance, glm::distance(chick->Object().Position(), spot));
      if (clearance > bestClearance) {
        bestClearance = clearance;
        best = spot;
      }
    }
    victim.Object().SetPosition(best);
  }

  /// The object a computer control source driving `character` heads for with target `tag`: the nearest
  /// such collider its search finds, or nullptr when it would wander.
  const SceneObject* TargetFor(const CharacterThirdPerson& character, std::string_view tag) {
    std::array<Collider*, kAiSlots> found{};
    const glm::vec3 from = character.Object().Position();
    const int count = physics.OverlapSphere(from, kAiRange, found, LayerMask(Constants::LayerAnimation));
    const SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
      const SceneObject& other = found[static_cast<std::size_t>(i)]->Object();
      if (&other == &character.Object() || !other.CompareTag(tag)) continue;
      const glm::vec3 to = other.Position() - from;
      if (glm::dot(to, to) < bestDistance) {
        bestDistance = glm::dot(to, to);
        best = &other;
      }
    }
    return best;
  }
  /// Whether `ai`'s latest decision headed for the nearest object tagged `tag` at its intensity.
  bool HeadsFor(const UserControlAI& ai, std::string_view tag) {
    const CharacterThirdPerson* character = ai.LinkedCharacter();
    if (character == nullptr) return false;
    const SceneObject* target = TargetFor(*character, tag);
    if (target == nullptr) return false;
    const glm::vec3 expected =
        glm::normalize(target->Position() - character->Object().Position()) * ai.ControlIntensity;
    return glm::distance(ai.state.move, expected) < 1e-3f;
  }

  /// A still object with a small trigger on the searched layer, so a control source can head for it.
  SceneObject& Marker(std::string_view tag, const glm::vec3& position) {
    SceneObject& marker = engine.GetScene().CreateObject("Marker");
    marker.SetTag(std::string(tag));
    marker.SetLayer(Constants::LayerAnimation);
    marker.SetPosition(position);
    auto& sphere = marker.AddComponent<SphereCollider>();
    sphere.SetRadius(0.1f);
    sphere.SetTrigger(true);
    return marker;
  }

  std::vector<const CounterRaise*> Raises(CounterRaise::Kind kind, std::size_t from = 0) const {
    std::vector<const CounterRaise*> out;
    for (std::size_t i = from; i < raises.size(); ++i) {
      if (raises[i].kind == kind) out.push_back(&raises[i]);
    }
    return out;
  }

  MatchOptions options;
  std::shared_ptr<AnimatorController> controller;
  Template playerPrefab;
  Template chickPrefab;
  Template bullPrefab;
  Template puffPrefab;
  Engine engine;
  PhysicsWorld physics{engine};
  AnimationSystem animation{engine};
  Haptics haptics{engine};

  LevelManager* manager = nullptr;
  RosterManager* recorder = nullptr;         // the plain chick match
  LevelManagerBullsMode* bullsMode = nullptr;  // the bulls variant
  CharacterThirdPerson* bull = nullptr;
  EatPlayers* bullEater = nullptr;
  SceneObject* camera = nullptr;
  UserControlThirdPerson* player = nullptr;

  std::vector<Spawn> playerSpawns;
  std::vector<Spawn> chickSpawns;
  int puffs = 0;
  std::vector<CounterRaise> raises;
  std::vector<std::pair<GameState, double>> states;

private:
  static std::int32_t Find(const LevelManager::CharacterCounters& table, const CharacterThirdPerson& character) {
    for (const auto& [who, count] : table) {
      if (who.Get() == &character) return count;
    }
    return -1;
  }

  void Record(CounterRaise::Kind kind, const LevelManager::CharacterCounters& table,
              const LevelManager::CharacterCounters& own) {
    CounterRaise raise;
    raise.kind = kind;
    for (const auto& [who, count] : table) raise.table.emplace_back(who.Get(), count);
    raise.live = &table == &own;
    raise.edibleChicks = static_cast<int>(EdibleChicks().size());
    raise.frame = Frame();
    raises.push_back(std::move(raise));
  }
  void OnChickCounter(const LevelManager::CharacterCounters& table) {
    Record(CounterRaise::Kind::Chick, table, manager->ChickCounterTable());
  }
  void OnSmashCounter(const LevelManager::CharacterCounters& table) {
    Record(CounterRaise::Kind::Smash, table, manager->SmashCounterTable());
  }
  void OnGameState(GameState state) { states.emplace_back(state, Now()); }

  /// Rig root / [0] holder / [0] puppet behaviour, [1] puppet (its muscle made by TestRig), [2] the
  /// character object with capsule and body on the animation layer, the idle source and the character,
  /// its animated model with the hips below. The builder adds the TestRig last (AddTestRig).
  SceneObject& BuildRig(SceneObject& root, std::string_view tag) {
    Scene& scene = root.GetScene();
    SceneObject& holder = scene.CreateObject("Behaviour", &root);
    auto& behaviour = scene.CreateObject("Balance", &holder).AddComponent<PuppetBehaviour>();
    SceneObject& puppetObject = scene.CreateObject("Puppet", &root);
    puppetObject.SetLayer(Constants::LayerRagdoll);
    behaviour.SetPuppet(&puppetObject.AddComponent<Puppet>());
    SceneObject& character = scene.CreateObject("Character", &root);
    character.SetTag(std::string(tag));
    character.SetLayer(Constants::LayerAnimation);
    auto& capsule = character.AddComponent<CapsuleCollider>();
    capsule.SetRadius(kPlayerRadius);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    character.AddComponent<RigidBody>().SetMass(kMuscleMass);
    SceneObject& model = scene.CreateObject("Model", &character);
    model.AddComponent<Animator>(controller);
    scene.CreateObject("Hips", &model).SetLocalPosition(kHips);
    character.AddComponent<UserControlIdle>();
    character.AddComponent<CharacterPuppet>().groundLayers = LayerMask(0);
    return character;
  }
  /// Last in a rig's build, so that its bodies are in the world when it makes the muscle.
  static void AddTestRig(SceneObject& root, SceneObject& character) {
    auto* behaviour = root.GetComponentInChildren<PuppetBehaviour>();
    root.AddComponent<TestRig>().SetParts({.behaviour = behaviour,
                                           .puppet = behaviour->Target(),
                                           .character = character.GetComponent<CharacterPuppet>(),
                                           .animator = character.GetComponentInChildren<Animator>()});
  }

  void MakeTemplates() {
    puffPrefab.name = "Puff";
    puffPrefab.build = [this](SceneObject&) { ++puffs; };

    playerPrefab.name = "Player";
    playerPrefab.position = {3.0f, kPlayerHeight, -2.0f};
    playerPrefab.build = [this](SceneObject& root) {
      playerSpawns.push_back({&root, root.Position(), root.Rotation(), Frame()});
      SceneObject& character = BuildRig(root, Constants::TagPlayer);
      auto& capsule = *character.GetComponent<CapsuleCollider>();
      auto& self = *character.GetComponent<CharacterPuppet>();
      auto& behaviour = *root.GetComponentInChildren<PuppetBehaviour>();
      character.AddComponent<EatChicks>().MyCollider = &capsule;
      auto& eatable = character.AddComponent<EatableOnUnpin>();
      eatable.AutoDestroy = false;
      eatable.puppetBehaviour = &behaviour;
      if (options.relay) {
        auto& relay = character.AddComponent<DispatchLostBalanceEvent>();
        relay.SetCharacter(&self);
        relay.Listen(behaviour);
      }
      AddTestRig(root, character);
    };

    bullPrefab.name = "Bull";
    bullPrefab.build = [this](SceneObject& root) {
      SceneObject& character = BuildRig(root, Constants::TagBull);
      SceneObject& zone = root.GetScene().CreateObject("EatZone", &character);
      auto& box = zone.AddComponent<BoxCollider>();
      box.SetSize(kBullBox);
      box.SetEnabled(false);
      character.AddComponent<EatPlayers>().MyCollider = &box;
      AddTestRig(root, character);
    };

    chickPrefab.name = "Chick";
    chickPrefab.position = {-1.0f, kChickHeight, 5.0f};
    chickPrefab.build = [this](SceneObject& root) {
      chickSpawns.push_back({&root, root.Position(), root.Rotation(), Frame()});
      Scene& scene = root.GetScene();
      SceneObject& character = scene.CreateObject("Character", &root);
      character.SetTag(std::string(Constants::TagChick));
      character.SetLayer(Constants::LayerAnimation);
      auto& capsule = character.AddComponent<CapsuleCollider>();
      capsule.SetRadius(kChickRadius);
      capsule.SetHeight(0.5f);
      capsule.SetCenter({0.0f, 0.25f, 0.0f});
      character.AddComponent<RigidBody>();
      character.AddComponent<UserControlIdle>();
      character.AddComponent<CharacterThirdPerson>().groundLayers = LayerMask(0);
      character.AddComponent<Eatable>().VFXOnDead = &puffPrefab;
    };
  }
};

}  // namespace tumble::test
