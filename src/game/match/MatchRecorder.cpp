/*
 * Watches a chick match from frame to frame and turns it into one JSON report. It looks for the
 * match manager once and then retries each frame until the roster exists, when every character
 * gets a tally. Meals and balance losses reach the tallies through event handlers, while bull
 * ownership, ground covered and time spent down come from comparing each frame with the last. The
 * report reads these totals without changing them, so it can also be built mid-match.
 */
#include "game/match/MatchRecorder.h"

#include "game/characters/CharacterRig.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EatChicks.h"
#include "game/match/EatPlayers.h"
#include "game/match/Eatable.h"
#include "game/match/GameState.h"
#include "game/match/LevelManager.h"
#include "game/match/SmashRanking.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "physics/RigidBody.h"
#include "puppet/PuppetBehaviour.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tumble {

namespace {

// A fallen body whose root moves slower than this has come to rest (m/s), as the puppet's balance judges.
constexpr float kRestSpeed = 0.3f;

/// The median of `values` (which it sorts); 0 for none.
double Median(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // With 1, 2, 4 the middle index is 1 and the result 2; with 1, 2, 4, 9 it is 2, so elements 1
  // and 2 are averaged to 3.
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}


}  // namespace

// The pointer stays good only while `tallies` does not grow, which happens in `Hook` alone.
// Handlers look their tally up here on each event instead of holding on to one.
MatchRecorder::Tally* MatchRecorder::TallyOf(const CharacterThirdPerson* character) {
  for (Tally& tally : tallies) {
    if (tally.character.Get() == character) return &tally;
  }
  return nullptr;
}

void MatchRecorder::OnFrameTick() {
  // The search runs once, found or not. State changes are subscribed here, ahead of the roster, so
  // that none is missed while `Hook` still waits for characters.
  if (!searched) {
    searched = true;
    manager = GetScene().FindComponent<LevelManager>();
    if (LevelManager* found = manager.Get()) {
      stateChanges.Set<&MatchRecorder::OnStateChanged>(*found, &LevelManager::GameStateChanged, *this);
    }
  }
  if (!hooked) Hook();
  Sample();
}

void MatchRecorder::Hook() {
  const LevelManager* match = manager.Get();
  if (match == nullptr || match->AllCharactersAndControllers().empty()) return;
  // Set only once there is a roster, so an empty one is tried again next frame; from here on no
  // second pass can subscribe twice.
  hooked = true;
  for (const auto& [character, control] : match->AllCharactersAndControllers()) {
    CharacterThirdPerson* who = character.Get();
    if (who == nullptr) continue;
    // This reference holds only until the next `emplace_back`, which may move the elements. The
    // subscriptions below are bound to the recorder, not to the tally.
    Tally& tally = tallies.emplace_back(Tally{.character = character});
    if (auto* eater = who->GetComponent<EatChicks>()) {
      tally.meals.Set<&MatchRecorder::OnCharacterAte>(*eater, &EaterBase::EatSomething, *this);
    }
    if (auto* relay = who->GetComponent<DispatchLostBalanceEvent>()) {
      tally.fallen.Set<&MatchRecorder::OnFell>(*relay, &DispatchLostBalanceEvent::LostBalance, *this);
    }
  }
  CharacterThirdPerson* bull = match->Bull.Get();
  if (auto* eater = bull != nullptr ? bull->GetComponent<EatPlayers>() : nullptr) {
    bullMeals.Set<&MatchRecorder::OnBullAte>(*eater, &EaterBase::EatSomething, *this);
  }
}

// Needs a live character. The cached rig is reused only while it still sits on the character's
// object or one of its ancestors; otherwise it is searched for again.
CharacterRig* MatchRecorder::RigOf(Tally& tally) {
  const SceneObject& who = tally.character->Object();
  CharacterRig* rig = tally.rig.Get();
  if (rig == nullptr || rig->IsDestroying() || (&rig->Object() != &who && !who.IsChildOf(rig->Object()))) {
    rig = CharacterRig::Of(who);
    tally.rig = rig;
  }
  return rig;
}

void MatchRecorder::Sample() {
  const LevelManager* match = manager.Get();
  if (match == nullptr) return;
  CharacterThirdPerson* owner = match->CurrentBullOwner();
  if (owner != nullptr && owner != lastOwner.Get()) {
    // The first owner is no change. Owners A, B, A give two changes, with A counted as bull twice
    // and B once.
    if (lastOwner) ++bullChanges;
    if (Tally* tally = TallyOf(owner)) ++tally->timesBull;
    lastOwner = owner;
  }
  const double now = GetTime().GameTime();
  for (Tally& tally : tallies) {
    const CharacterThirdPerson* who = tally.character.Get();
    if (who == nullptr) continue;
    if (!who->Object().ActiveInHierarchy()) {
      // Hidden while it owns the bull: not lying anywhere, so a fall in progress ends here, uncounted as a
      // get-up.
      tally.ground.Lose();
      EndDown(tally, now, false);
      continue;
    }
    tally.ground.Sample(who->Object().Position());
    // Starts from 0, so a character that never drops below that height reports 0.
    tally.lowest = std::fmin(tally.lowest, who->Object().Position().y);
    const bool standing = who->IsStanding();
    const CharacterRig* rig = RigOf(tally);
    const PuppetBehaviour* balance = rig != nullptr ? rig->Behaviour() : nullptr;
    // A knock is a fall begun from standing, or a new one before the character was up again (eaten while
    // getting up, knocked over in the very step it stood): the puppet's balance is newly unpinned.
    const bool unpinned = balance != nullptr && balance->GetState() == PuppetBehaviourState::Unpinned;
    // The last test catches a new fall between two frames that both read unpinned: the state's
    // time going from 0.8 to 0.02 means it was entered afresh, while in a continuing fall it only
    // grows.
    const bool knocked = !standing && (tally.downSince < 0.0 || (unpinned && (!tally.wasUnpinned ||
                                                                              balance->StateTime() < tally.unpinnedFor)));
    if (knocked) {
      // A fall on top of a fall keeps the first start time, so the whole stretch counts as one
      // time down, but the rest time is cleared and measured anew.
      if (tally.downSince < 0.0) tally.downSince = now;
      tally.restSince = -1.0;
      ++tally.knockDowns;
    }
    // Stored only after the knock test, which needs the previous frame's values.
    tally.wasUnpinned = unpinned;
    tally.unpinnedFor = unpinned ? balance->StateTime() : 0.0f;
    // The first slow frame fixes the moment of rest; later stirring does not move it, only a new
    // knock does. Without a body to measure, rest counts at once.
    if (!standing && tally.restSince < 0.0) {
      const RigidBody* body = rig != nullptr ? rig->RootBody() : nullptr;
      if (body == nullptr || glm::length(body->Velocity()) < kRestSpeed) tally.restSince = now;
    }
    if (standing) EndDown(tally, now, true);
  }
}

// Called on every standing or hidden frame, so it returns at once when no fall is open. Down at
// 10.0, at rest at 11.5 and standing at 13.0 gives 3.0 s down and 1.5 s from rest to stand; if
// hidden instead, only the 3.0 counts.
void MatchRecorder::EndDown(Tally& tally, double now, bool stood) {
  if (tally.downSince < 0.0) return;
  tally.longestDown = std::max(tally.longestDown, now - tally.downSince);
  if (stood && tally.restSince >= 0.0) tally.restToStand.push_back(now - tally.restSince);
  tally.downSince = -1.0;
  tally.restSince = -1.0;
}

void MatchRecorder::OnStateChanged(GameState state) {
  finalState = GameStateName(state);
  if (state == GameState::End) over = true;
}

void MatchRecorder::OnCharacterAte(SceneObject& who, Eatable& /*eaten*/) {
  if (Tally* tally = TallyOf(who.GetComponent<CharacterThirdPerson>())) ++tally->chicksEaten;
}

void MatchRecorder::OnBullAte(SceneObject& /*who*/, Eatable& eaten) {
  // The tally belongs to the character eaten; the owner's score is read from the manager's smash
  // table in the report.
  if (Tally* tally = TallyOf(eaten.GetComponent<CharacterThirdPerson>())) ++tally->timesEaten;
}

void MatchRecorder::OnFell(CharacterThirdPerson& character) {
  // Counts balance events, whereas `knockDowns` is worked out from sampled frames, so the two
  // figures can differ.
  if (Tally* tally = TallyOf(&character)) ++tally->falls;
}

nlohmann::json MatchRecorder::Report() const {
  const Time& time = GetTime();
  const LevelManager* match = manager.Get();
  nlohmann::json report;
  report["scene"] = GetScene().Name();
  report["seed"] = seed;
  report["game_seconds"] = Rounded(time.GameTime(), 3);
  report["frames"] = time.FrameCount();
  report["state"] = match != nullptr ? finalState : "none";
  report["chicks_spawned"] = match != nullptr ? match->ChicksSpawned() : 0;
  report["bull_changes"] = bullChanges;

  nlohmann::json characters = nlohmann::json::array();
  const double now = time.GameTime();
  for (const Tally& tally : tallies) {
    const CharacterThirdPerson* who = tally.character.Get();
    if (who == nullptr) continue;
    int smash = 0;
    for (const auto& [character, points] : match->SmashCounterTable()) {
      if (character.Get() == who) smash = points;
    }
    // A fall still open counts up to now: a longest of 2 s with the character down since 50 gives
    // 5 at time 55.
    const double longest = tally.downSince >= 0.0 ? std::max(tally.longestDown, now - tally.downSince) : tally.longestDown;
    // A copy, because `Median` sorts its argument and the tally must stay as it is.
    std::vector<double> getUps = tally.restToStand;
    const double worst = getUps.empty() ? 0.0 : *std::max_element(getUps.begin(), getUps.end());
    characters.push_back({{"name", who->DisplayName},
                          {"is_player", who->IsPlayer},
                          {"smash_points", smash},
                          {"chicks_eaten", tally.chicksEaten},
                          {"times_bull", tally.timesBull},
                          {"times_eaten", tally.timesEaten},
                          {"falls", tally.falls},
                          {"longest_down_s", Rounded(longest, 2)},
                          {"knock_downs", tally.knockDowns},
                          {"rest_to_stand_median_s", Rounded(Median(getUps), 2)},
                          {"rest_to_stand_worst_s", Rounded(worst, 2)},
                          {"distance_m", Rounded(tally.ground.metres, 2)},
                          // A body through the floor shows here, even when it comes back up.
                          {"lowest_y_m", Rounded(tally.lowest, 2)}});
  }
  nlohmann::json names = nlohmann::json::array();
  // Without a manager the ranking is still written, as an empty array, so the key is always
  // present.
  if (match != nullptr) {
    SmashRanking ranking;
    RankByCount(match->SmashCounterTable(), ranking);
    for (const auto& [character, points] : ranking) names.push_back(character->DisplayName);
  }
  report["ranking"] = names;
  report["characters"] = characters;
  return report;
}

}  // namespace tumble
