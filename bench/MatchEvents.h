#pragma once

// What makes a frame of a chick match an event frame when its heap allocations are counted: a chick spawned,
// a chick eaten (its puff is made then), a meal of the bull, a change of bull, a character knocked over (its
// stun effect is made then). The frame
// after an event counts with it: what the event made joins the physics world and is first activated there.
// Every other frame is steady play, which allocates nothing.

#include "game/match/LevelManager.h"
#include "puppet/PuppetBehaviour.h"

#include "engine/Scene.h"
#include "engine/Subscription.h"

#include <vector>

namespace tumble::bench {

class MatchEvents {
public:
  /// Watches `manager` and every puppet behaviour of `scene`, active or not (a bull's rider is inactive).
  MatchEvents(Scene& scene, const LevelManager& match) : manager(match) {
    std::vector<PuppetBehaviour*> behaviours;
    scene.FindComponents(behaviours, true);
    falls.reserve(behaviours.size());
    for (PuppetBehaviour* behaviour : behaviours) {
      falls.emplace_back().Set<&MatchEvents::OnLostBalance>(*behaviour, &PuppetBehaviour::LostBalance, *this);
    }
  }
  MatchEvents(const MatchEvents&) = delete;
  MatchEvents& operator=(const MatchEvents&) = delete;

  /// Call before each frame.
  void Before() {
    spawned = manager.ChicksSpawned();
    smashed = Total(manager.SmashCounterTable());
    eaten = Total(manager.ChickCounterTable());
    owner = manager.CurrentBullOwner();
    knockedOver = false;
  }

  /// Call after it: whether the frame was quiet (no event in it, nor in the frame before).
  bool Quiet() {
    const bool event = knockedOver || manager.ChicksSpawned() != spawned ||
                       Total(manager.SmashCounterTable()) != smashed || Total(manager.ChickCounterTable()) != eaten ||
                       manager.CurrentBullOwner() != owner;
    const bool quiet = !event && !eventBefore;
    eventBefore = event;
    return quiet;
  }

private:
  void OnLostBalance() { knockedOver = true; }

  static int Total(const LevelManager::CharacterCounters& table) {
    int total = 0;
    for (const auto& [character, count] : table) total += count;
    return total;
  }

  const LevelManager& manager;
  std::vector<Subscription<PuppetBehaviour>> falls;
  int spawned = 0;
  int smashed = 0;
  int eaten = 0;
  const CharacterThirdPerson* owner = nullptr;
  bool knockedOver = false;
  bool eventBefore = true;  // the frames before the watch are taken as events (a window may start after one)
};

}  // namespace tumble::bench
