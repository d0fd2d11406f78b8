/*
 * Adds the chick match's own sounds to those of MatchSounds. First activation subscribes to the
 * counters, and the first Countdown subscribes to the characters and the bull. From then on sounds
 * are driven by notifications, with the handlers placing them at the character or bull concerned.
 * `bullOwner` remembers the last owner announced, so that counter changes can be told from
 * takeovers.
 */
#include "game/match/ChickMatchSounds.h"

#include "game/characters/CharacterThirdPerson.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/SmashRanking.h"

#include "audio/AudioSystem.h"
#include "engine/RequiredReferences.h"

namespace tumble {

void ChickMatchSounds::OnFirstActivation() {
  if (!CheckRequiredReferences(*this, "ChickMatchSounds", {{"Manager", Manager}})) return;
  // Comes after the reference check because OnChickCounters uses `Manager` without testing it.
  chickCounters.Set<&ChickMatchSounds::OnChickCounters>(*Manager, &LevelManager::ChickCounterChanged, *this);
  StartListening();
}

// The player is the first entry of the roster, and wins when the ranking by smash count puts that
// same character first.
bool ChickMatchSounds::PlayerWon() const {
  const LevelManager* match = Manager.Get();
  if (match == nullptr || match->AllCharactersAndControllers().empty()) return false;
  const CharacterThirdPerson* me = match->AllCharactersAndControllers().front().first.Get();
  SmashRanking ranking;
  RankByCount(match->SmashCounterTable(), ranking);
  return !ranking.empty() && ranking.front().first == me;
}

void ChickMatchSounds::PlayStateSounds(GameState state) {
  if (state == GameState::Countdown) ListenToRoster();
  MatchSounds::PlayStateSounds(state);
}

void ChickMatchSounds::ListenToRoster() {
  // Without this guard a second Countdown would subscribe to everyone again and each meal would
  // sound twice. It also means that characters who join after the first Countdown are not heard.
  if (rosterHeard) return;
  rosterHeard = true;
  LevelManager& match = *Manager;
  for (const auto& [who, control] : match.AllCharactersAndControllers()) {
    CharacterThirdPerson* character = who.Get();
    if (character == nullptr) continue;
    ListenToCharacter(*character);
    if (auto* eater = character->GetComponent<EatChicks>()) {
      meals.emplace_back().Set<&ChickMatchSounds::OnChickEaten>(*eater, &EaterBase::EatSomething, *this);
    }
    if (auto* relay = character->GetComponent<DispatchLostBalanceEvent>()) {
      falls.emplace_back().Set<&ChickMatchSounds::OnFall>(*relay, &DispatchLostBalanceEvent::LostBalance, *this);
    }
  }
  // The bull is subscribed separately because its meals come from EatPlayers and get a thump
  // instead of a peep.
  if (CharacterThirdPerson* bull = match.Bull.Get()) {
    ListenToCharacter(*bull);
    if (auto* eater = bull->GetComponent<EatPlayers>()) {
      meals.emplace_back().Set<&ChickMatchSounds::OnBullMeal>(*eater, &EaterBase::EatSomething, *this);
    }
    if (auto* relay = bull->GetComponent<DispatchLostBalanceEvent>()) {
      falls.emplace_back().Set<&ChickMatchSounds::OnFall>(*relay, &DispatchLostBalanceEvent::LostBalance, *this);
    }
  }
}

void ChickMatchSounds::OnChickEaten(SceneObject& eater, Eatable& /*chick*/) {
  if (AudioSystem* sound = Audio()) sound->PlayAt(SoundId::ChickPeep, eater.Position());
}

void ChickMatchSounds::OnBullMeal(SceneObject& bull, Eatable& /*eaten*/) {
  if (AudioSystem* sound = Audio()) sound->PlayAt(SoundId::BullThump, bull.Position());
}

void ChickMatchSounds::OnFall(CharacterThirdPerson& character) {
  if (AudioSystem* sound = Audio()) sound->PlayAt(SoundId::BodyImpact, character.Object().Position(), kLoudestKnock, 0.8f);
}

void ChickMatchSounds::OnChickCounters(const LevelManager::CharacterCounters& /*counters*/) {
  // The counters change on a takeover too (the new owner's set to the threshold): a new owner is one.
  CharacterThirdPerson* owner = Manager->CurrentBullOwner();
  // Owners A, A, B give two snorts. A spell without an owner leaves `bullOwner` alone, so A, none,
  // A gives one.
  if (owner == nullptr || owner == bullOwner.Get()) return;
  // Stored before the sound is attempted, so a takeover that could not be played is not announced
  // late.
  bullOwner = owner;
  AudioSystem* sound = Audio();
  CharacterThirdPerson* bull = Manager->Bull.Get();
  if (sound != nullptr && bull != nullptr) sound->PlayAt(SoundId::BullSnort, bull->Object().Position());
}

}  // namespace tumble
