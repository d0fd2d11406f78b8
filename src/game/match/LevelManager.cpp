#include "game/match/LevelManager.h"

#include "game/characters/CharacterThirdPerson.h"

#include "animation/Animator.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "puppet/PuppetBehaviour.h"

namespace tumble {

void LevelManager::PlayGame() {
  if (currentState != GameState::Idle) {
    Log::Warning("LevelManager on '{}': the match has already started; reload the scene for another",
                 Object().Name());
    return;
  }
  GameSequence = StartRoutine(ProcessGameSequence());
}

void LevelManager::OnFirstActivation() {}

void LevelManager::PrepareGame() {}

void LevelManager::StartGame() {}

void LevelManager::StopGame() {}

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
  co_await CountDown();
  ChangeState(GameState::GamePlay);
  co_await CountDown();
  ChangeState(GameState::End);
}

Routine LevelManager::CountDown() {
  // Written as "not greater than", so a NaN duration ends the phase instead of stalling the match.
  while (timer > 0.0f) {
    co_await NextFrame{};
    timer -= GetTime().DeltaTime();
  }
}

void LevelManager::MovePuppetCharacter(CharacterThirdPerson& from, const glm::vec3& position,
                                       const glm::quat& rotation, PuppetMode mode, std::string_view animationToStart) {
  SceneObject* rigRoot = from.Object().Parent();
  SceneObject* holder = rigRoot != nullptr ? rigRoot->Child(0) : nullptr;
  SceneObject* balance = holder != nullptr ? holder->Child(0) : nullptr;
  PuppetBehaviour* behaviour = balance != nullptr ? balance->GetComponent<PuppetBehaviour>() : nullptr;
  Puppet* puppet = behaviour != nullptr ? behaviour->Target() : nullptr;
  if (puppet == nullptr) {
    Log::Error("LevelManager: character '{}' is not laid out as a rig (puppet behaviour on the rig root's child 0's "
               "child 0, balancing a puppet); it stays where it is",
               from.Object().Name());
    return;
  }
  puppet->SetState(PuppetState::Alive);
  SceneObject* model = puppet->ModelRoot();
  if (Animator* animator = model != nullptr ? model->GetComponent<Animator>() : nullptr) {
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
