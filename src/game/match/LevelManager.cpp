/*
 * Runs a chick match from building the roster to the end of play. First activation checks the
 * references and builds characters, controls and the first chicks; PlayGame later seats local
 * players and starts the routine that moves through countdown, play and end. In play, eaten chicks
 * raise a character's counter until it takes over the one bull body, while its own body is hidden
 * and idle. The bull's meals score for that owner, and a fall scatters the chicks a character has
 * counted. The table pairing characters with controls ties these steps together, since a takeover
 * changes which body a control drives.
 */
#include "game/match/LevelManager.h"

#include "game/characters/CharacterRig.h"
#include "game/match/Constants.h"
#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/Eatable.h"
#include "game/match/MatchRecorder.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/ContollerContoller.h"
#include "game/characters/LocalPlayers.h"
#include "game/characters/UserControlAI.h"
#include "game/movers/SpreadFraming.h"
#include "game/characters/UserControlIdle.h"

#include "animation/Animator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/RequiredReferences.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "physics/RigidBody.h"
#include "puppet/PuppetBehaviour.h"
#include "sdk/Haptics.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>

namespace tumble {

namespace {

constexpr std::string_view kGroundedState = "Grounded Directional";
constexpr std::string_view kChickTag = Constants::TagChick;
constexpr std::string_view kPlayerTag = Constants::TagPlayer;
constexpr std::string_view kBullTag = Constants::TagBull;
constexpr float kBullMealForce = 70000.0f;  // newtons over one physics step
constexpr float kBullMealRadius = 50.0f;    // metres
constexpr float kBullMealLift = 5.0f;       // metres the blast's centre is lowered, so it also lifts
constexpr double kRespawnDelay = 3.0;       // seconds

/// The counter of `character`, made with 0 when it has none.
std::int32_t& CounterOf(LevelManager::CharacterCounters& table, CharacterThirdPerson& character) {
  for (auto& [who, count] : table) {
    if (who.Get() == &character) return count;
  }
  // Entries appear on first use, so in the chick table a character that has neither eaten a chick
  // nor owned the bull has no counter at all.
  return table.emplace_back(Ref<CharacterThirdPerson>(&character), 0).second;
}

// Looks up without adding, so the caller can tell a character that never had a counter from one
// whose counter stands at 0.
std::int32_t* FindCounter(LevelManager::CharacterCounters& table, const CharacterThirdPerson& character) {
  for (auto& [who, count] : table) {
    if (who.Get() == &character) return &count;
  }
  return nullptr;
}

/// Shows or hides the whole character through its rig; a character without one is reported.
void SetRigActive(const CharacterThirdPerson& character, bool active) {
  if (CharacterRig* rig = CharacterRig::Of(character.Object())) {
    rig->SetShown(active);
  } else {
    Log::Error("LevelManager: character '{}' has no rig to show or hide", character.Object().Name());
  }
}

}  // namespace

void LevelManager::PlayGame() {
  if (missingReferences) {
    Log::Warning("LevelManager on '{}' starts no match: it is missing required references", Object().Name());
    return;
  }
  if (currentState != GameState::Idle) {
    Log::Warning("LevelManager on '{}': the match has already started; reload the scene for another",
                 Object().Name());
    return;
  }
  // Seating comes before the sequence starts, because StartGame links each character to whatever
  // control the roster table holds by then.
  SeatLocalPlayers();
  GameSequence = StartRoutine(ProcessGameSequence());
}

void LevelManager::OnEnable() {
  deviceHaptics = Haptics::Of(GetEngine());
  localPlayers = LocalPlayers::Of(GetEngine());
}

void LevelManager::OnFrameTick() {
  LocalPlayers* players = localPlayers.Get();
  if (players == nullptr || localControls.empty()) return;
  players->FollowDevices(GetInput());
  const auto joined = players->Joined();
  // Controls and joined players share one order, so index i means the same player in both. The
  // loop stops at the shorter list; a control beyond the joined count keeps its last device.
  for (std::size_t i = 0; i < localControls.size() && i < joined.size(); ++i) {
    if (ContollerContoller* control = localControls[i].Get()) control->Device = joined[i].device;
  }
}

void LevelManager::OnFirstActivation() {
  // The second check reads through Bull, so it must stay behind the first: the || skips it when a
  // reference is missing. Either failure leaves the roster unbuilt and makes PlayGame refuse to
  // start.
  if (!CheckReferences("LevelManager", {{"Bull", Bull},
                                        {"CamContainer", CamContainer},
                                        {"PlayerController", PlayerController},
                                        {"PlayerPrefab", PlayerPrefab},
                                        {"Chick", Chick}}) ||
      !CheckReferences("LevelManager", {{"Bull's EatPlayers", Bull->GetComponent<EatPlayers>()}})) {
    return;
  }
  InitGame();
}

bool LevelManager::CheckReferences(std::string_view componentName, std::initializer_list<RequiredReference> references) {
  if (CheckRequiredReferences(*this, componentName, references)) return true;
  missingReferences = true;
  return false;
}

CharacterThirdPerson* LevelManager::CurrentBullOwner() const { return currBullOwner.Get(); }

MatchReport& LevelManager::AddMatchReport(SceneObject& host) { return host.AddComponent<MatchRecorder>(); }

// Called on entering the countdown, after the timer is set and before the state is announced; it
// does nothing here.
void LevelManager::PrepareGame() {}

// Finds the control assigned to a character in the roster table, which is not always the one
// linked to it now: the bull's owner has the idle control while its assigned one drives the bull.
// Gives nullptr for a character outside the table.
UserControlThirdPerson* LevelManager::RosterControlOf(const CharacterThirdPerson& character) const {
  for (const auto& [who, control] : characterControllers) {
    if (who.Get() == &character) return control.Get();
  }
  return nullptr;
}

glm::vec3 LevelManager::StagePoint(float height) {
  Random& random = GetRandom();
  // With an area starting at x -6 and 12 wide, a draw of 0.25 gives -6 + 3 = -3. The x draw comes
  // before the z draw, so swapping them changes the points a given random sequence yields.
  const float x = StageArea.x + random.Value() * StageArea.width;
  const float z = StageArea.y + random.Value() * StageArea.height;
  return {x, height, z};
}

std::string LevelManager::DrawComputerName(std::vector<std::string>& unused) {
  if (unused.empty()) unused = randomNames;  // a list shorter than the roster goes round again
  if (unused.empty()) return "Bot";
  // One draw per name, over the names still unused: no name is shown twice while others are left, and the
  // last name of the list can be drawn like any other.
  const auto count = static_cast<float>(unused.size());
  // With 5 names left, a draw of 0.5 gives 2.5 and so index 2. The cap matters for a draw of
  // exactly 1, which would give index 5, one past the end.
  const auto k = std::min(static_cast<std::size_t>(GetRandom().Value() * count), unused.size() - 1);
  std::string name = std::move(unused[k]);
  unused.erase(unused.begin() + static_cast<std::ptrdiff_t>(k));
  return name;
}

void LevelManager::InitGame() {
  SetRigActive(*Bull, false);
  std::vector<std::string> unusedNames = randomNames;
  bullMeals.Set<&LevelManager::BullEatPlayer>(*Bull->GetComponent<EatPlayers>(), &EaterBase::EatSomething, *this);
  for (int i = 0; i < NumOfPlayers; ++i) {
    CharacterThirdPerson* character = CreatePlayer();
    // A template without a character ends the setup here: the roster stays short and no initial
    // chicks are spawned.
    if (character == nullptr) return;
    UserControlThirdPerson* control = nullptr;
    // The first character is assigned the existing PlayerController, and each other one a new
    // computer control placed on the manager's object. The pairing is only stored here; StartGame
    // links it to the character when play begins.
    if (i == 0) {
      control = PlayerController.Get();
      CamContainer->SetParent(&character->Object(), false);
      character->IsPlayer = true;
      character->DisplayName = "Me";
    } else {
      auto& ai = Object().AddComponent<UserControlAI>();
      ai.SetTargetTag(std::string(kChickTag));
      control = &ai;
      character->DisplayName = DrawComputerName(unusedNames);
    }
    if (auto* relay = character->GetComponent<DispatchLostBalanceEvent>()) {
      falls.emplace_back().Set<&LevelManager::OnPuppetLoseBalance>(*relay, &DispatchLostBalanceEvent::LostBalance,
                                                                    *this);
    }
    // These three tables get one entry per character in the same order. StartGame relies on that
    // when it draws an index from the size of one table and walks another. Smash counters start at
    // 0 here, so characters without a smash are listed too.
    smashCounterTable.emplace_back(Ref<CharacterThirdPerson>(character), 0);
    gameObjectToCharacterTable.emplace_back(Ref<SceneObject>(&character->Object()), Ref<CharacterThirdPerson>(character));
    characterControllers.emplace_back(Ref<CharacterThirdPerson>(character), Ref<UserControlThirdPerson>(control));
  }
  for (int i = 0; i < InitialChickCount; ++i) SpawnChickInRandPos();
}

void LevelManager::SeatLocalPlayers() {
  // Joined players beyond the roster's size get no character. With nobody joined, the controls
  // from InitGame stay as they are.
  const std::size_t seated = std::min(JoinedLocalPlayers(), characterControllers.size());
  if (seated == 0) return;
  // The computer sources these characters had stay unlinked, so they draw nothing from the random source.
  for (std::size_t i = 0; i < seated; ++i) {
    // Bound by reference, so assigning `control` replaces the entry in the roster table that
    // StartGame and the takeovers read.
    auto& [character, control] = characterControllers[i];
    control = &AddLocalPlayerControl(i, *CamContainer);
    if (CharacterThirdPerson* who = character.Get()) {
      who->IsPlayer = true;
      who->DisplayName = seated == 1 ? std::string("Me") : fmt::format("P{}", i + 1);
    }
  }
  // The camera, speed and haptic checks compare against PlayerController, so from now on they
  // follow the first local player.
  PlayerController = localControls.front().Get();
  FrameLocalPlayers(*CamContainer, std::span(characterControllers.data(), seated));
}

std::size_t LevelManager::JoinedLocalPlayers() const {
  const LocalPlayers* players = localPlayers.Get();
  return players != nullptr ? players->Count() : 0;
}

ContollerContoller& LevelManager::AddLocalPlayerControl(std::size_t index, SceneObject& rig) {
  auto& pad = Object().AddComponent<ContollerContoller>();
  pad.CamContainer = &rig;
  const LocalPlayers* players = localPlayers.Get();
  if (players != nullptr && index < players->Count()) pad.Device = players->Joined()[index].device;
  localControls.emplace_back(&pad);
  return pad;
}

void LevelManager::FrameLocalPlayers(SceneObject& rig, std::span<const CharacterControllers::value_type> players) {
  if (players.empty()) return;
  auto* framing = rig.GetComponent<SpreadFraming>();
  if (framing == nullptr) {
    // A rig that cannot frame a group rides the first player.
    if (const CharacterThirdPerson* first = players.front().first.Get()) rig.SetParent(&first->Object(), false);
    return;
  }
  // Turns CameraFollow into a no-op, so a takeover cannot hang the rig back on a single character
  // while the framing component follows the whole group.
  rigFramesPlayers = true;
  rig.SetParent(nullptr, true);
  framing->Targets.clear();
  for (const auto& [character, control] : players) framing->Targets.emplace_back(control, character);
}

void LevelManager::CameraFollow(CharacterThirdPerson& character) {
  if (!rigFramesPlayers) CamContainer->SetParent(&character.Object(), false);
}

CharacterThirdPerson* LevelManager::CreatePlayer() {
  const glm::vec3 at = StagePoint(PlayerPrefab->position.y);
  SceneObject& root = GetScene().Instantiate(*PlayerPrefab, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  CharacterThirdPerson* character = root.GetComponentInChildren<CharacterThirdPerson>();
  if (character == nullptr) Log::Error("LevelManager: template '{}' has no character", PlayerPrefab->name);
  return character;
}

void LevelManager::SpawnChickInRandPos() {
  const glm::vec3 at = StagePoint(0.0f);
  SpawnChickAtPos(at.x, at.z);
}

// The parameter `y` is a position along the world's z axis; the height comes from the template.
// The chick faces away from the world's origin: at x 3 and z 4 it looks along (3, 0, 4). At the
// origin there is no direction to look along, so it keeps the identity rotation.
void LevelManager::SpawnChickAtPos(float x, float y) {
  const glm::vec3 position(x, Chick->position.y, y);
  const glm::vec3 away(x, 0.0f, y);
  const glm::quat rotation =
      VectorsEqual(away, glm::vec3(0.0f)) ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : LookRotation(away);
  SceneObject& root = GetScene().Instantiate(*Chick, position, rotation);
  ++chicksSpawned;
  chicks.emplace_back(&root);
  CharacterThirdPerson* character = root.GetComponentInChildren<CharacterThirdPerson>();
  if (character == nullptr) {
    Log::Error("LevelManager: template '{}' has no character", Chick->name);
    return;
  }
  auto& ai = character->Object().AddComponent<UserControlAI>();
  Random& random = GetRandom();
  // Draws below 0.5 send the chick after the bull's tag, the others after the players'. The next
  // draw sets its speed: 0.4 adds 0.2 to the base.
  ai.SetTargetTag(std::string(random.Value() < 0.5f ? kBullTag : kPlayerTag));
  ai.ControlIntensity = baseChickSpeed + random.Value() * 0.5f;
  character->userControl(&ai);
}

void LevelManager::SpawnChickAtPosWithRandomDist(float x, float y) {
  // Only x and z of the offset are used, so 3 metres is the farthest a chick lands, not the usual
  // distance. A sphere point of (0.6, 0.8, 0) moves it just 1.8 metres along x.
  const glm::vec3 offset = OnUnitSphere(GetRandom()) * 3.0f;
  // Beside a wall the offset can point through it: a chick put there drops off the floor, so it lands on the
  // stage's edge instead.
  SpawnChickAtPos(std::clamp(x + offset.x, StageArea.x, StageArea.x + StageArea.width),
                  std::clamp(y + offset.z, StageArea.y, StageArea.y + StageArea.height));
}

Routine LevelManager::SpawningChicks() {
  for (;;) {
    // Waiting first puts the first timed chick one full interval after play begins. The loop has
    // no end of its own; StopGame stops it.
    co_await Seconds{SpawnInterval};
    SpawnChickInRandPos();
  }
}

void LevelManager::StartGame() {
  const int bullIndex = GetRandom().Range(0, static_cast<int>(gameObjectToCharacterTable.size()));
  int index = 0;
  for (const auto& [character, control] : characterControllers) {
    if (CharacterThirdPerson* who = character.Get()) {
      // Must come before the possible takeover below, which swaps this link for the idle control;
      // the other way round, the hidden owner would be steered along with the bull.
      who->userControl(control.Get());
      if (auto* eater = who->GetComponent<EatChicks>()) {
        chickMeals.emplace_back().Set<&LevelManager::CharacterEatSomething>(*eater, &EaterBase::EatSomething, *this);
      } else {
        Log::Warning("LevelManager: '{}' has no EatChicks and eats no chicks", who->Object().Name());
      }
      if (index == bullIndex) ChangeCharacterToBull(*who);
    }
    // Counts entries whose character is gone as well, so the index keeps matching table positions.
    // If the drawn character is gone, play begins without a bull.
    ++index;
  }
  Spawner = StartRoutine(SpawningChicks());
}

void LevelManager::StopGame() {
  if (IsRunning(Spawner)) StopRoutine(Spawner);
  Spawner = {};
  for (const auto& [character, control] : characterControllers) {
    if (CharacterThirdPerson* who = character.Get()) who->userControl(nullptr);
  }
  // Dropping both kinds of meal subscription keeps the counters as they stood at the end, even if
  // an eater still finds something.
  chickMeals.clear();
  bullMeals.Reset();
}

void LevelManager::CharacterEatSomething(SceneObject& who, Eatable& /*eaten*/) {
  CharacterThirdPerson* character = nullptr;
  // The report names only the eater's object, so the table translates it into a character; an
  // eater outside the roster is ignored.
  for (const auto& [eater, entry] : gameObjectToCharacterTable) {
    if (eater.Get() == &who) character = entry.Get();
  }
  if (character == nullptr) return;
  std::int32_t& count = CounterOf(chicksCounterTable, *character);
  ++count;
  // With a threshold of 5, the fifth chick triggers the takeover, and the chicks still listed are
  // then eaten at once. Those calls go straight to Eat and raise no EatSomething, so they add
  // nothing to any counter. The CanEat test skips the chick just eaten, which may still exist
  // until the frame ends.
  if (count >= BullThreashold) {
    ChangeCharacterToBull(*character);
    for (const Ref<SceneObject>& chick : chicks) {
      SceneObject* root = chick.Get();
      if (root == nullptr) continue;
      Eatable* eatable = root->GetComponentInChildren<Eatable>();
      if (eatable != nullptr && eatable->CanEat()) eatable->Eat();
    }
    chicks.clear();
  }
  ChickCounterChanged.Raise(chicksCounterTable);
}

// Hands the bull body to `character` in two halves: first the previous owner, if there is one,
// gets its control and body back, then the new owner's control moves to the bull. The order
// matters because both halves use the bull's position: the old owner must reappear where the bull
// stands before the bull jumps to the new owner's place.
void LevelManager::ChangeCharacterToBull(CharacterThirdPerson& character) {
  CharacterThirdPerson& bull = *Bull;
  if (CharacterThirdPerson* owner = currBullOwner.Get()) {
    UserControlThirdPerson* ownerControl = RosterControlOf(*owner);
    owner->userControl(ownerControl);
    MovePuppetCharacter(*owner, bull.Object().Position(), bull.Object().Rotation(), PuppetMode::Active,
                        kGroundedState);
    SetRigActive(*owner, true);
    // The former owner's counter stood at the threshold; without this reset its next chick would
    // make it the bull again at once.
    CounterOf(chicksCounterTable, *owner) = 0;
    if (ownerControl != nullptr && ownerControl == PlayerController.Get()) {
      CameraFollow(*owner);
      PlayerController->ControlIntensity = basePlayerSpeed;
    } else if (auto* ai = dynamic_cast<UserControlAI*>(ownerControl)) {
      // A draw of 0.65 sends the former owner after chicks, 0.8 after other players. The draw
      // happens only for a computer control.
      ai->SetTargetTag(std::string(GetRandom().Value() < 0.7f ? kChickTag : kPlayerTag));
      ai->ControlIntensity = basePlayerSpeed;
    }
  }
  currBullOwner = &character;
  // The hidden body idles while its assigned control drives the bull; the roster table still holds
  // that control for the way back.
  character.userControl(character.GetComponent<UserControlIdle>());
  UserControlThirdPerson* control = RosterControlOf(character);
  bull.userControl(control);
  MovePuppetCharacter(bull, character.Object().Position(), character.Object().Rotation(), PuppetMode::Active,
                      kGroundedState);
  SetRigActive(bull, true);
  SetRigActive(character, false);
  if (control != nullptr && control == PlayerController.Get()) {
    CameraFollow(bull);
    PlayerController->ControlIntensity = baseBullSpeed;
  } else if (auto* ai = dynamic_cast<UserControlAI*>(control)) {
    ai->SetTargetTag(std::string(kPlayerTag));
    ai->ControlIntensity = baseBullSpeed;
  }
  // Also covers the owner drawn at the start of play, who has eaten nothing: listeners see a full
  // counter for whoever is the bull.
  CounterOf(chicksCounterTable, character) = BullThreashold;
  ChickCounterChanged.Raise(chicksCounterTable);
}

void LevelManager::BullEatPlayer(SceneObject& who, Eatable& eaten) {
  const CharacterRig* rig = CharacterRig::Of(eaten.Object());
  if (RigidBody* body = rig != nullptr ? rig->RootBody() : nullptr) {
    // The eater has already called Eat, which unpins a roster character's puppet, so the blast
    // throws a loose body. Over a physics step of 0.02 seconds, 70000 newtons would amount to 1400
    // newton-seconds.
    body->AddExplosionForce(kBullMealForce, who.Position(), kBullMealRadius, kBullMealLift);
  }
  // Eating cleared the alive flag, and without this the character could never be eaten again.
  // While its puppet lies unpinned, EatableOnUnpin still refuses a second meal.
  eaten.Revive();
  CharacterThirdPerson* owner = currBullOwner.Get();
  if (owner != nullptr) ++CounterOf(smashCounterTable, *owner);
  CharacterThirdPerson* eatenCharacter = eaten.GetComponent<CharacterThirdPerson>();
  if (eatenCharacter != nullptr) StartRoutine(RespawnScheduler(Ref<CharacterThirdPerson>(eatenCharacter)));
  SmashCounterChanged.Raise(smashCounterTable);

  Haptics* haptics = deviceHaptics.Get();
  // Leaving early here skips only the vibration; score, respawn and the counter event are already
  // done.
  if (haptics == nullptr || !haptics->IsSupported()) return;
  UserControlThirdPerson* player = PlayerController.Get();
  // The owner's assigned control is compared, since its linked one is idle while it is the bull.
  // The eaten character is checked by its linked control instead. A light tap marks the player's
  // own smash, a heavy one being smashed.
  if (owner != nullptr && player != nullptr && RosterControlOf(*owner) == player) {
    haptics->Impact(HapticImpact::Light);
  } else if (eatenCharacter != nullptr && player != nullptr && eatenCharacter->userControl() == player) {
    haptics->Impact(HapticImpact::Heavy);
  }
}

Routine LevelManager::RespawnScheduler(Ref<CharacterThirdPerson> eaten) {
  co_await Seconds{kRespawnDelay};
  CharacterThirdPerson* character = eaten.Get();
  // The reference is checked again after the wait, because the character may have been destroyed
  // in those seconds.
  if (character == nullptr) co_return;
  MovePuppetCharacter(*character, StagePoint(PlayerPrefab->position.y), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                      PuppetMode::Active, kGroundedState);
}

// Turns the character's counter back into chicks around the spot where it fell: a count of 3
// spawns three and leaves 0. A character that never had a counter changes nothing and raises no
// event.
void LevelManager::OnPuppetLoseBalance(CharacterThirdPerson& character) {
  std::int32_t* count = FindCounter(chicksCounterTable, character);
  if (count == nullptr) return;
  const glm::vec3 at = character.Object().Position();
  for (std::int32_t i = *count; i > 0; --i) SpawnChickAtPosWithRandomDist(at.x, at.z);
  *count = 0;
  ChickCounterChanged.Raise(chicksCounterTable);
}

// Sets up the new phase first and announces it last. While StartGame runs, `currentState` is still
// Countdown, so the counter event from the first takeover reaches listeners before the GamePlay
// announcement does.
void LevelManager::ChangeState(GameState toState) {
  switch (toState) {
    case GameState::Countdown:
      timer = timeToStart;
      PrepareGame();
      break;
    case GameState::GamePlay:
      timer = gameDuration;
      StartGame();
      break;
    case GameState::End:
      StopGame();
      break;
    case GameState::Idle:
      break;
  }
  currentState = toState;
  GameStateChanged.Raise(toState);
}

Routine LevelManager::ProcessGameSequence() {
  ChangeState(GameState::Countdown);
  // Both waits run on the shared `timer`, which the ChangeState call just before each has filled
  // with that phase's length.
  co_await CountDown();
  ChangeState(GameState::GamePlay);
  co_await CountDown();
  ChangeState(GameState::End);
}

Routine LevelManager::CountDown() {
  // Written as "not greater than", so a NaN duration ends the phase instead of stalling the match.
  while (timer > 0.0f) {
    co_await NextFrame{};
    // Subtracted after the wait, so each frame takes off its own length: 3 seconds at 0.5 per
    // frame last six frames. A duration of 0 skips the loop without waiting for a frame.
    timer -= GetTime().DeltaTime();
  }
}

// Stands a character up at a new place, whatever its puppet was doing: alive, playing the given
// animation from its start, balancing again, then teleported and set to `mode`. Takeovers and
// respawns both use it. Without a puppet nothing is moved, while a missing animator costs only the
// animation.
void LevelManager::MovePuppetCharacter(CharacterThirdPerson& from, const glm::vec3& position,
                                       const glm::quat& rotation, PuppetMode mode, std::string_view animationToStart) {
  const CharacterRig* rig = CharacterRig::Of(from.Object());
  PuppetBehaviour* behaviour = rig != nullptr ? rig->Behaviour() : nullptr;
  Puppet* puppet = behaviour != nullptr ? behaviour->Target() : nullptr;
  if (puppet == nullptr) {
    Log::Error("LevelManager: character '{}' has no rig with a puppet behaviour balancing a puppet; it stays where "
               "it is",
               from.Object().Name());
    return;
  }
  puppet->SetState(PuppetState::Alive);
  if (Animator* animator = rig->ModelAnimator()) {
    animator->Play(animationToStart, 0, 0.0f);
  } else {
    Log::Warning("LevelManager: the puppet of '{}' has no animated model with an animator to play '{}'",
                 from.Object().Name(), animationToStart);
  }
  behaviour->SetState(PuppetBehaviour::State::Puppet);
  puppet->Teleport(position, rotation, true);
  puppet->SetMode(mode);
}

}  // namespace tumble
