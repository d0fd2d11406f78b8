#include "game/soccer/SoccerMatchSounds.h"

#include "game/characters/CharacterThirdPerson.h"

#include "audio/AudioSystem.h"
#include "engine/RequiredReferences.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// A contact normal steeper than this from the vertical is a wall's, not the floor's.
constexpr float kFloorNormalY = 0.5f;

}  // namespace

void SoccerMatchSounds::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "SoccerMatchSounds", {{"Manager", Manager}})) return;
  LevelManagerSoccerMode& match = *Manager;
  innerStates.Set<&SoccerMatchSounds::OnInnerState>(match, &LevelManagerSoccerMode::GamePlayStateChanged, *this);
  myGoals.Set<&SoccerMatchSounds::OnMyGoal>(match, &LevelManagerSoccerMode::MyScoreChanged, *this);
  theirGoals.Set<&SoccerMatchSounds::OnTheirGoal>(match, &LevelManagerSoccerMode::TheirScoreChanged, *this);
  if (SceneObject* ball = match.soccerBall.Get()) {
    if (auto* touches = ball->GetComponent<RememberPlayers>()) {
      kicks.Set<&SoccerMatchSounds::OnKick>(*touches, &RememberPlayers::Touched, *this);
    }
    auto* contacts = ball->GetComponent<DispatchContactEvent>();
    if (contacts == nullptr) contacts = &ball->AddComponent<DispatchContactEvent>();
    bounces.Set<&SoccerMatchSounds::OnBallContact>(*contacts, &DispatchContactEvent::ContactBegan, *this);
  }
  StartListening();
}

bool SoccerMatchSounds::PlayerWon() const {
  const LevelManagerSoccerMode* match = Manager.Get();
  return match != nullptr && match->MyScore() > match->TheirScore();
}

void SoccerMatchSounds::PlayStateSounds(GameState state) {
  if (state == GameState::Countdown) ListenToTeams();
  // Play opens with a kick-off, whose whistle the inner state gives.
  if (state == GameState::GamePlay) return;
  MatchSounds::PlayStateSounds(state);
}

void SoccerMatchSounds::ListenToTeams() {
  if (teamsHeard) return;
  teamsHeard = true;
  // The player's character is chosen on the pages, so the teams are final from the countdown on.
  for (const auto* team : {&Manager->redTeam, &Manager->blueTeam}) {
    for (const Ref<CharacterThirdPerson>& member : *team) {
      if (CharacterThirdPerson* character = member.Get()) ListenToCharacter(*character);
    }
  }
  if (CharacterThirdPerson* selected = Manager->CharacterSelected()) ListenToCharacter(*selected);
}

void SoccerMatchSounds::OnInnerState(LevelManagerSoccerMode::GameplayState state) {
  if (state != LevelManagerSoccerMode::GameplayState::Playing) return;
  if (AudioSystem* sound = Audio()) sound->Play(SoundId::StartWhistle);
}

void SoccerMatchSounds::OnMyGoal(SceneObject& /*ball*/, std::int32_t /*score*/) {
  AudioSystem* sound = Audio();
  if (sound == nullptr) return;
  sound->Play(SoundId::GoalHorn);
  sound->Play(SoundId::CrowdCheer);
}

void SoccerMatchSounds::OnTheirGoal(SceneObject& /*ball*/, std::int32_t /*score*/) {
  AudioSystem* sound = Audio();
  if (sound == nullptr) return;
  sound->Play(SoundId::GoalHorn);
  sound->Play(SoundId::CrowdCheer, 0.35f, 0.9f);
}

void SoccerMatchSounds::OnKick(CharacterThirdPerson& /*kicker*/) {
  AudioSystem* sound = Audio();
  SceneObject* ball = Manager->soccerBall.Get();
  if (sound != nullptr && ball != nullptr) sound->PlayAt(SoundId::BallKick, ball->Position());
}

void SoccerMatchSounds::OnBallContact(const Contact& contact) {
  // Walls are static; the floor is too, but its normal points up.
  if (contact.otherBody != nullptr || contact.pointCount == 0) return;
  if (std::abs(contact.points[0].normal.y) > kFloorNormalY) return;
  // The speed into the wall, not along it: a ball grazing a board is not a knock.
  const float speed = std::abs(glm::dot(contact.relativeVelocity, contact.points[0].normal));
  if (speed < kQuietBounceSpeed) return;
  AudioSystem* sound = Audio();
  if (sound == nullptr) return;
  const float volume = std::clamp(speed / kFullBounceSpeed, 0.2f, 1.0f);
  sound->PlayAt(SoundId::WallBounce, contact.points[0].position, volume);
}

}  // namespace tumble
