/*
 * Runs a soccer match from scene setup to the closing poses. First activation wires the goals,
 * loads the saved character and builds the control sources; PrepareGame records the kick-off spot
 * and names the characters, and StartGame dresses the ball and enters Playing. A goal leads to
 * Ceremony, and the frame timer then moves on to Waiting, where ball and teams are put back, and
 * to Playing again, until StopGame sets Idle. Team and control lists are matched by index, so a
 * change to one must keep the other in step. PrepareGame must precede the first Waiting phase,
 * which uses the recorded spot.
 */
#include "game/soccer/LevelManagerSoccerMode.h"

#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/ContollerContoller.h"
#include "game/characters/TeamSeats.h"
#include "game/characters/UserControlThirdPerson.h"
#include "game/fx/FXManager.h"
#include "game/fx/SelfDestroyAfterNSecs.h"
#include "game/match/DispatchEventOnObjectHit.h"
#include "game/movers/AlignToTarget.h"
#include "game/movers/Spinner.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/soccer/SoccerMatchRecorder.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UnlockCondition.h"
#include "game/soccer/UserControlSoccerAI.h"

#include "animation/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "physics/RigidBody.h"
#include "puppet/Puppet.h"
#include "puppet/PuppetBehaviour.h"

#include <fmt/format.h>

#include <string>

namespace tumble {

namespace {

constexpr float kSoccerGameSeconds = 60.0f;
constexpr int kTargetFrameRate = 300;
constexpr float kPlayerSpeed = 1.2f;              // the human player's edge over the computer players
constexpr float kEmojiHeight = 2.0f;              // metres above a character
constexpr float kEmojiSeconds = 2.0f;
// A tenth of a turn is 36 degrees a second, so a full circle takes 10 s.
constexpr float kCameraTurnsPerSecond = 0.1f;     // the camera circling the player at the end
constexpr std::string_view kGroundedState = "Grounded Directional";
// This constructor takes w first, so the value is the identity rotation.
const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

PuppetBehaviour* BehaviourOf(const CharacterThirdPerson& character) {
  const CharacterRig* rig = CharacterRig::Of(character.Object());
  return rig != nullptr ? rig->Behaviour() : nullptr;
}

// A missing condition counts as locked, not as free to use.
bool Unlocked(const UnlockCondition* condition) { return condition != nullptr && condition->IsConditionMet(); }

}  // namespace

CharacterThirdPerson* LevelManagerSoccerMode::CharacterSelected() const { return characterSelected.Get(); }

void LevelManagerSoccerMode::OnCreation() {
  gameDuration = kSoccerGameSeconds;
  GetEngine().GetTime().SetTargetFrameRate(kTargetFrameRate);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance(GetEngine())) analytics->Init();
}

void LevelManagerSoccerMode::OnFirstActivation() {
  if (!CheckReferences("LevelManagerSoccerMode", {{"PlayerController", PlayerController},
                                                  {"soccerBall", soccerBall},
                                                  {"mySideGoal", mySideGoal},
                                                  {"mySideGoalMarker", mySideGoalMarker},
                                                  {"theirSideGoal", theirSideGoal},
                                                  {"theirSideGoalMarker", theirSideGoalMarker},
                                                  {"soccerBallMarker", soccerBallMarker},
                                                  {"playersInitialPosition", playersInitialPosition},
                                                  {"playersContainer", playersContainer},
                                                  {"cameraContainer", cameraContainer},
                                                  {"catalogue (SoccerModeData)", SoccerModeData::Instance()},
                                                  {"save data (SoccerModeSaveData)", SoccerModeSaveData::Instance()}})) {
    return;
  }
  auto& mine = mySideGoal->AddComponent<DispatchEventOnObjectHit>();
  mine.TargetObject = soccerBall;
  // The handler holds a bare pointer to this manager, which must therefore outlive the component
  // on the goal. The same goes for the other goal below.
  mine.TargetObjectHit = [this] { SoccerBallHitMyGoal(); };
  auto& theirs = theirSideGoal->AddComponent<DispatchEventOnObjectHit>();
  theirs.TargetObject = soccerBall;
  theirs.TargetObjectHit = [this] { SoccerBallHitTheirGoal(); };

  const SoccerModeData& catalogue = *SoccerModeData::Instance();
  const SoccerModeSaveData& save = *SoccerModeSaveData::Instance();
  // Has to come before the control sources are made: it puts the loaded character in the first red
  // slot, and MakeComputerControls works from the team lists as they are then. The saved choice is
  // loaded without testing its unlock condition again.
  SelectCharacter(catalogue.FindCharacterData(save.GetSelectedCharacterID()));
  SelectBall(catalogue.FindBallData(save.GetSelectedBallID()));

  // The human source goes in first so that it shares index 0 with the selected character;
  // AttachControls pairs the two lists by index. The computer sources for the rest of the red team
  // follow it.
  redTeamControls.emplace_back(PlayerController);
  MakeComputerControls(redTeam, *theirSideGoalMarker, redTeamControls, true);
  MakeComputerControls(blueTeam, *mySideGoalMarker, blueTeamControls, false);
  soccerBall->SetActive(false);
  if (AdManager* ads = AdManager::Instance()) ads->TryShowBanner();
}

// Appends one computer source per team entry, in team order, all of them components of this
// manager's own object. The sources are not linked to characters here; AttachControls does that by
// index when play begins. For the red team the first character is skipped, because the human
// source already holds its place.
void LevelManagerSoccerMode::MakeComputerControls(const std::vector<Ref<CharacterThirdPerson>>& team,
                                                  const SceneObject& attacked,
                                                  std::vector<Ref<UserControlThirdPerson>>& controls, bool skipFirst) {
  const CharacterThirdPerson* first = team.empty() ? nullptr : team.front().Get();
  for (const Ref<CharacterThirdPerson>& character : team) {
    if (skipFirst && character.Get() == first) continue;
    auto& ai = Object().AddComponent<UserControlSoccerAI>();
    ai.TargetGoalPostion = attacked.Position();  // a copy: the goals do not move
    ai.SoccerBall = soccerBall;
    controls.emplace_back(ai);
  }
}

bool LevelManagerSoccerMode::TrySelectCharacter(const SoccerModeData::CharacterData& characterData) {
  if (!Unlocked(characterData.Condition())) return false;
  return SelectCharacter(characterData);
}

// Replaces the selected character and returns true even when its template is missing or holds no
// character. In those cases it leaves early, so the previous character, the red slot and the saved
// ID all stay as they were.
bool LevelManagerSoccerMode::SelectCharacter(const SoccerModeData::CharacterData& characterData) {
  const Template* source = GetEngine().GetResources().Load(characterData.PrefabPath());
  if (source == nullptr) {
    Log::Error("LevelManagerSoccerMode: no character template at '{}'", characterData.PrefabPath());
    return true;
  }
  SceneObject& spot = *playersInitialPosition;
  SceneObject& instance = GetScene().Instantiate(*source, playersContainer.Get());
  instance.SetPose(spot.Position(), spot.Rotation());
  CharacterThirdPerson* character = instance.GetComponentInChildren<CharacterThirdPerson>();
  if (character == nullptr) {
    Log::Error("LevelManagerSoccerMode: the template at '{}' has no character", characterData.PrefabPath());
    instance.Destroy();
    return true;
  }
  SceneObject& rig = *cameraContainer;
  // The rotation is read before the rig changes parent and put back afterwards, so the new
  // character's facing does not swing the view. Only the local position is zeroed, which centres
  // the rig on the character.
  const glm::quat keep = rig.Rotation();
  rig.SetParent(&character->Object(), false);
  rig.SetRotation(keep);
  rig.SetLocalPosition(glm::vec3(0.0f));
  // After the camera rig has left it: it was a child of the previous character.
  if (CharacterThirdPerson* previous = characterSelected.Get()) {
    if (CharacterRig* previousRig = CharacterRig::Of(previous->Object())) previousRig->Object().Destroy();
  }
  SoccerModeSaveData::Instance()->SetSelectedCharacterID(characterData.ID());
  characterSelected = character;
  // The front slot must exist before it is assigned; a team left empty in the scene gets one here.
  if (redTeam.empty()) redTeam.emplace_back();
  redTeam.front() = character;
  return true;
}

bool LevelManagerSoccerMode::TrySelectBall(const SoccerModeData::BallData& data) {
  if (!Unlocked(data.Condition())) return false;
  return SelectBall(data);
}

// Only the ID is stored. The ball's look and physical values are read from the catalogue in
// StartGame, so the choice may still change until then.
bool LevelManagerSoccerMode::SelectBall(const SoccerModeData::BallData& data) {
  if (SoccerModeSaveData* save = SoccerModeSaveData::Instance()) save->SetSelectedBallID(data.ID());
  return true;
}

MatchReport& LevelManagerSoccerMode::AddMatchReport(SceneObject& host) {
  return host.AddComponent<SoccerMatchRecorder>();
}

void LevelManagerSoccerMode::RestartGame() {
  if (AdManager* ads = AdManager::Instance()) ads->TryShowInterstitial();
  if (!GetEngine().LoadScene(kSceneName)) Log::Error("LevelManagerSoccerMode cannot restart: no scene '{}'", kSceneName);
}

void LevelManagerSoccerMode::PrepareGame() {
  // This spot is where later kick-offs put the ball back and where the spawning effect appears, so
  // it must be read before play moves the ball.
  initialPosSoccerBall = soccerBall->Position();
  std::vector<std::string> unusedNames;
  // Seated local players keep the names SeatLocalPlayers gave them.
  const bool seated = !LocalPlayerControls().empty();
  bool first = true;
  for (const Ref<CharacterThirdPerson>& entry : redTeam) {
    if (CharacterThirdPerson* character = entry.Get()) {
      if (!seated) {
        // The flag follows the slot, not the first character found: with an empty front slot
        // nobody is named "YOU" or marked as the player.
        character->DisplayName = first ? "YOU" : DrawComputerName(unusedNames);
        character->IsPlayer = first;
      } else if (!character->IsPlayer) {
        character->DisplayName = DrawComputerName(unusedNames);
      }
    }
    first = false;
  }
  for (const Ref<CharacterThirdPerson>& entry : blueTeam) {
    CharacterThirdPerson* character = entry.Get();
    if (character != nullptr && !(seated && character->IsPlayer)) character->DisplayName = DrawComputerName(unusedNames);
  }
  if (spawningEffect != nullptr) {
    SceneObject& effect = GetScene().Instantiate(*spawningEffect, initialPosSoccerBall, kNoTurn);
    // Here the effect is made to last for timeToStart; the ones spawned in later Waiting phases
    // keep the lifetime of their template.
    if (auto* lifetime = effect.GetComponent<SelfDestroyAfterNSecs>()) lifetime->NSecs = timeToStart;
  }
}

// Needs the catalogue, save data and ball that OnFirstActivation checks for. The chosen look
// becomes a child of the ball object, whose own body takes the mass and drag values, so a look
// that fails to load still leaves a playable ball.
void LevelManagerSoccerMode::StartGame() {
  const SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  const SoccerModeData::BallData& ball = SoccerModeData::Instance()->FindBallData(save->GetSelectedBallID());
  if (const Template* look = GetEngine().GetResources().Load(ball.PrefabPath())) {
    GetScene().Instantiate(*look, soccerBall.Get());
  } else {
    Log::Error("LevelManagerSoccerMode: no ball template at '{}'", ball.PrefabPath());
  }
  if (auto* body = soccerBall->GetComponent<RigidBody>()) {
    body->SetMass(ball.Mass());
    body->SetDrag(ball.Drag());
    body->SetAngularDrag(ball.AngularDrag());
  }
  if (CharacterThirdPerson* player = characterSelected.Get()) player->SpeedMultiplier = kPlayerSpeed;
  // Every local player has the edge, so that none of them is slower than another.
  if (!LocalPlayerControls().empty()) {
    for (const auto* team : {&redTeam, &blueTeam}) {
      for (const Ref<CharacterThirdPerson>& entry : *team) {
        if (entry && entry->IsPlayer) entry->SpeedMultiplier = kPlayerSpeed;
      }
    }
  }
  // The opening kick-off goes straight to Playing; the Waiting phase, with its repositioning and
  // whistle delay, comes only after a goal.
  ChangeGameplayState(GameplayState::Playing);
  SoccerModeSaveData::Instance()->RecordGameSessionStart();
  if (AdManager* ads = AdManager::Instance()) ads->TryShowBanner();
}

// Gives each joined local player a team slot by swapping the computer's source at that index for a
// new pad source. Without joined players or a camera rig it changes nothing, and the single-player
// setup from OnFirstActivation stands. The first pad then takes over as PlayerController, and the
// rig is set to frame all the seated characters.
void LevelManagerSoccerMode::SeatLocalPlayers() {
  const std::size_t joined = JoinedLocalPlayers();
  SceneObject* rig = cameraContainer.Get();
  if (joined == 0 || rig == nullptr) return;
  const std::vector<TeamSeat> seats = AssignTeamSeats(joined, redTeam.size(), blueTeam.size());
  CharacterControllers humans;
  for (std::size_t i = 0; i < seats.size(); ++i) {
    const bool red = seats[i].side == TeamSide::Red;
    std::vector<Ref<CharacterThirdPerson>>& team = red ? redTeam : blueTeam;
    std::vector<Ref<UserControlThirdPerson>>& controls = red ? redTeamControls : blueTeamControls;
    const std::size_t slot = seats[i].slot;
    // One source per seat, in joining order, even where the designer left the character out: the base keeps
    // them on the joined players' devices by that order.
    ContollerContoller& pad = AddLocalPlayerControl(i, *rig);
    CharacterThirdPerson* character = team[slot].Get();
    // The pad already exists at this point, so skipping an empty slot does not shift the device
    // order of the players after it.
    if (character == nullptr || slot >= controls.size()) continue;
    // The computer's source would go on drawing from the random source every frame.
    if (UserControlThirdPerson* computer = controls[slot].Get()) computer->SetEnabled(false);
    // Every kick-off links the characters to these tables again, so the player stays on this character.
    controls[slot] = &pad;
    character->IsPlayer = true;
    // A lone player is "YOU"; with three joined, the indices 0 to 2 give P1, P2 and P3.
    character->DisplayName = joined == 1 ? std::string("YOU") : fmt::format("P{}", i + 1);
    humans.emplace_back(character, &pad);
  }
  if (LocalPlayerControls().empty()) return;  // teams without a character to seat anyone on
  PlayerController = LocalPlayerControls().front().Get();
  FrameLocalPlayers(*rig, humans);
}

// The single place where the state changes. Asking for the current state does nothing, so neither
// the entry work nor the event repeats. Waiting and Playing have entry work of their own; the
// other states only restart the timer. The event is raised last, when listeners can already read
// the new state.
void LevelManagerSoccerMode::ChangeGameplayState(GameplayState newState) {
  if (newState == gameplayState) return;
  if (newState == GameplayState::Waiting) {
    // Controls come off before anything is moved, so the players cannot steer during the reset;
    // entering Playing links them again.
    DettachControls();
    soccerBall->SetActive(false);
    SpawnSoccerBall();
    if (spawningEffect != nullptr) GetScene().Instantiate(*spawningEffect, initialPosSoccerBall, kNoTurn);
    SpawnPlayers();
    animationReseter = StartRoutine(ResetToActiveMode(waitingWhistleDuration));
  } else if (newState == GameplayState::Playing) {
    AttachControls();
    soccerBall->SetActive(true);
    // A routine still pending here would call StandTeams during play and force the characters back
    // to the grounded state.
    if (IsRunning(animationReseter)) StopRoutine(animationReseter);
    animationReseter = {};
  }
  tempTimer = 0.0f;
  gameplayState = newState;
  GamePlayStateChanged.Raise(newState);
}

void LevelManagerSoccerMode::OnFrameTick() {
  // The base tick runs first and may act on the match before the phase checks below read the
  // state.
  LevelManager::OnFrameTick();
  if (gameplayState == GameplayState::Ceremony && tempTimer >= ceremonyDuration) {
    ChangeGameplayState(GameplayState::Waiting);
  } else if (gameplayState == GameplayState::Waiting && tempTimer >= waitingWhistleDuration) {
    ChangeGameplayState(GameplayState::Playing);
  }
  if (SceneObject* marker = soccerBallMarker.Get(); marker != nullptr && soccerBall) {
    marker->SetActive(soccerBall->ActiveSelf());
    const glm::vec3 at = soccerBall->Position();
    // The marker follows the ball across the floor but stays at height 0 while the ball is in the
    // air.
    marker->SetPosition({at.x, 0.0f, at.z});
  }
  // Added after the checks, so a phase that began in this tick already counts this frame's time.
  tempTimer += GetTime().DeltaTime();
}

// The red side concedes here: the opponents' score rises, and the characters behind the red
// controls are the ones let go.
void LevelManagerSoccerMode::SoccerBallHitMyGoal() {
  Goal(theirScore, redTeamControls, TheirScoreChanged, false);
}

void LevelManagerSoccerMode::SoccerBallHitTheirGoal() {
  Goal(myScore, blueTeamControls, MyScoreChanged, true);
}

// Counts only while Playing and ends by leaving that state, so a ball that touches a goal again
// during the ceremony does not score twice. The score is passed by reference and raised before the
// event, so listeners get the new value.
void LevelManagerSoccerMode::Goal(std::int32_t& score, const std::vector<Ref<UserControlThirdPerson>>& conceding,
                                  Event<SceneObject&, std::int32_t>& scoreChanged, bool redScored) {
  if (gameplayState != GameplayState::Playing) return;
  ++score;
  for (const Ref<UserControlThirdPerson>& control : conceding) {
    const UserControlThirdPerson* source = control.Get();
    // The conceding characters are reached through their sources, which works because the controls
    // stay linked until Waiting begins.
    const CharacterThirdPerson* character = source != nullptr ? source->LinkedCharacter() : nullptr;
    if (PuppetBehaviour* behaviour = character != nullptr ? BehaviourOf(*character) : nullptr) {
      // Undone in the next Waiting phase, when StandTeams sets the Puppet state again.
      behaviour->SetState(PuppetBehaviour::State::Unpinned);
    }
  }
  scoreChanged.Raise(*soccerBall, score);
  // The emoji always show over the player's side: happy when it scores, angry when it concedes.
  if (FXManager* effects = FXManager::Instance()) {
    for (const Ref<CharacterThirdPerson>& entry : redTeam) {
      CharacterThirdPerson* character = entry.Get();
      if (character == nullptr) continue;
      const glm::vec3 at = character->Object().Position() + glm::vec3(0.0f, kEmojiHeight, 0.0f);
      if (redScored) {
        effects->ShowsEmojiHappy(character->Object(), at, kNoTurn, kEmojiSeconds);
      } else {
        effects->ShowsEmojiAngry(character->Object(), at, kNoTurn, kEmojiSeconds);
      }
    }
  }
  ChangeGameplayState(GameplayState::Ceremony);
}

void LevelManagerSoccerMode::SpawnSoccerBall() {
  if (auto* body = soccerBall->GetComponent<RigidBody>()) {
    // Without clearing both velocities the ball would carry the speed and spin of the last shot
    // into the new kick-off.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  soccerBall->SetPosition(initialPosSoccerBall);
}

void LevelManagerSoccerMode::SpawnPlayers() {
  const auto place = [this](const std::vector<Ref<CharacterThirdPerson>>& team, const std::vector<Ref<SceneObject>>& spots,
                            std::string_view animation) {
    // Characters and spots are paired by index up to the shorter list: with three characters and
    // two spots, the third stays where it is. An empty entry on either side skips that pair alone.
    for (std::size_t i = 0; i < team.size() && i < spots.size(); ++i) {
      CharacterThirdPerson* character = team[i].Get();
      const SceneObject* spot = spots[i].Get();
      if (character == nullptr || spot == nullptr) continue;
      MovePuppetCharacter(*character, spot->Position(), spot->Rotation(), PuppetMode::Kinematic, animation);
    }
  };
  place(redTeam, initialTransformRedTeam, redTeamAnimationToStart);
  place(blueTeam, initialTransformBlueTeam, blueTeamAnimationToStart);
}

// Brings both teams back to their feet: each puppet is made alive, its model restarts the grounded
// animation, and its behaviour returns to the Puppet state before the given mode is applied.
// ResetToActiveMode calls it twice per kick-off, first kinematic and then active.
void LevelManagerSoccerMode::StandTeams(PuppetMode mode) {
  for (const auto* team : {&redTeam, &blueTeam}) {
    for (const Ref<CharacterThirdPerson>& entry : *team) {
      const CharacterThirdPerson* character = entry.Get();
      const CharacterRig* rig = character != nullptr ? CharacterRig::Of(character->Object()) : nullptr;
      PuppetBehaviour* behaviour = rig != nullptr ? rig->Behaviour() : nullptr;
      Puppet* puppet = behaviour != nullptr ? behaviour->Target() : nullptr;
      // A puppet is found only through a behaviour, and that only through a rig, so this one test
      // also covers the use of the rig below.
      if (puppet == nullptr) continue;
      puppet->SetState(PuppetState::Alive);
      if (Animator* animator = rig->ModelAnimator()) animator->Play(kGroundedState, 0, 0.0f);
      behaviour->SetState(PuppetBehaviour::State::Puppet);
      puppet->SetMode(mode);
    }
  }
}

Routine LevelManagerSoccerMode::ResetToActiveMode(float duration) {
  // The start animations requested by SpawnPlayers get one frame before StandTeams replaces them
  // with the grounded state.
  co_await NextFrame{};
  StandTeams(PuppetMode::Kinematic);
  // Physical again a little before play resumes, so the puppets have settled by the whistle.
  co_await Seconds{duration - 0.1f};
  StandTeams(PuppetMode::Active);
  animationReseter = {};
}

// Links each character to the source at the same index. A character beyond the end of the control
// list gets a null source and stands uncontrolled, so the lists may differ in length.
void LevelManagerSoccerMode::AttachControls() {
  for (std::size_t i = 0; i < redTeam.size(); ++i) {
    if (CharacterThirdPerson* character = redTeam[i].Get()) {
      character->userControl(i < redTeamControls.size() ? redTeamControls[i].Get() : nullptr);
    }
  }
  for (std::size_t i = 0; i < blueTeam.size(); ++i) {
    if (CharacterThirdPerson* character = blueTeam[i].Get()) {
      character->userControl(i < blueTeamControls.size() ? blueTeamControls[i].Get() : nullptr);
    }
  }
}

void LevelManagerSoccerMode::DettachControls() {
  for (const auto* team : {&redTeam, &blueTeam}) {
    for (const Ref<CharacterThirdPerson>& entry : *team) {
      if (CharacterThirdPerson* character = entry.Get()) character->userControl(nullptr);
    }
  }
}

// Unlike StandTeams, this leaves the behaviour state and puppet mode alone and sets the pin weight
// instead. Characters without a puppet are passed over.
void LevelManagerSoccerMode::PlayAnimation(const std::vector<Ref<CharacterThirdPerson>>& team,
                                           std::string_view animationKey, float pinWeight) {
  for (const Ref<CharacterThirdPerson>& entry : team) {
    const CharacterThirdPerson* character = entry.Get();
    const CharacterRig* rig = character != nullptr ? CharacterRig::Of(character->Object()) : nullptr;
    PuppetBehaviour* behaviour = rig != nullptr ? rig->Behaviour() : nullptr;
    Puppet* puppet = behaviour != nullptr ? behaviour->Target() : nullptr;
    if (puppet == nullptr) continue;
    puppet->SetState(PuppetState::Alive);
    if (Animator* animator = rig->ModelAnimator()) animator->Play(animationKey, 0, 0.0f);
    puppet->SetPinWeight(pinWeight);
  }
}

void LevelManagerSoccerMode::StopGame() {
  DettachControls();
  // Idle has no timed exit in OnFrameTick, so the match stays ended.
  ChangeGameplayState(GameplayState::Idle);
  if (myScore > theirScore) {
    PlayAnimation(redTeam, "Victory", 1.0f);
    PlayAnimation(blueTeam, "Defeat", 1.0f);
    if (FXManager* effects = FXManager::Instance()) effects->ShowsUIConfetti();
  } else {
    PlayAnimation(redTeam, "Defeat", 1.0f);
    // On a draw neither comparison holds, so both teams play "Defeat" and no confetti is shown.
    PlayAnimation(blueTeam, theirScore > myScore ? "Victory" : "Defeat", 1.0f);
  }
  // If the match ends during Waiting, the pending routine would otherwise call StandTeams and
  // replace the closing animations with the grounded one.
  if (IsRunning(animationReseter)) StopRoutine(animationReseter);
  animationReseter = {};
  // A 2:2 result passes false twice, so the session is recorded as neither won nor lost.
  SoccerModeSaveData::Instance()->RecordGameSessionEnd(myScore > theirScore, myScore < theirScore);
  SceneObject& rig = *cameraContainer;
  // The alignment is switched off before the Spinner is added, since the Spinner overwrites the
  // rig's whole rotation every frame.
  if (auto* align = rig.GetComponent<AlignToTarget>()) align->SetEnabled(false);
  rig.AddComponent<Spinner>().Speed = kCameraTurnsPerSecond;
}

}  // namespace tumble
