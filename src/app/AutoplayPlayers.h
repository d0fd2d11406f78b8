#pragma once

#include "engine/InputBackend.h"
#include "engine/InputDevice.h"
#include "engine/Key.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace tumble {

class AutoplayInput;
class CharacterThirdPerson;
class Collider;
class Engine;
class LevelManager;
class LevelManagerSoccerMode;
class SceneObject;

/// Bots for several local players, each on a device of its own as a person would hold it: the first on
/// the keyboard's left half, the second on its right half, the others on scripted pads. On the start page
/// (the chick match's or the soccer match's) each presses its device's "Join" once, then `menus` (the
/// single-player bot) taps PLAY and, later, PLAY AGAIN. In the match each steers its own character through
/// its device alone. Chick match: toward the nearest chick (the nearest standing character while it drives
/// the bull), away from a nearby bull, dashing when a target is close, deciding every quarter second.
/// Soccer: the soccer bot's way (SoccerAutoplay::Steer) toward the goal its own side attacks, dashing once
/// lined up behind the ball, deciding every tenth of a second. Decisions come from the scene as it stands,
/// so a run replays exactly from its seed. A scene without a match (the tutorial) is left to `menus`.
class AutoplayPlayers : public InputBackend {
public:
  /// Bots at most: one per local player.
  static constexpr std::size_t kMaxBots = 4;
  /// The scripted pads' instance ids start here (SDL's own count from 0).
  static constexpr std::int32_t kFirstPadId = 100;

  /// `players` bots (1 to kMaxBots; more are cut); `menus` must outlive this.
  AutoplayPlayers(Engine& owner, AutoplayInput& menus, std::size_t players);

  void Poll(Input& input, double seconds) override;

  /// The device bot `index` holds.
  static InputDevice DeviceOf(std::size_t index);

private:
  struct Bot {
    InputDevice device;
    std::array<Key, 2> keysHeld{Key::Count, Key::Count};  // keyboard bots: the direction keys down
    bool joinHeld = false;
    bool dashHeld = false;
    double nextDecision = 0.0;
    double nextDash = 0.0;
  };

  /// Finds the scene's start page and its match; false in a scene without one.
  bool FindPage();
  /// Presses and lets go of each bot's "Join" until every bot has joined; true once all have.
  bool Join(Input& input);
  void Steer(Input& input, Bot& bot, const CharacterThirdPerson* body, double seconds);
  /// Holds the direction `world` (x, z; zero lets go) on the bot's device.
  void Hold(Input& input, Bot& bot, glm::vec3 world);
  void SetDash(Input& input, Bot& bot, bool pressed);
  void SetJoin(Input& input, Bot& bot, bool pressed);
  /// World direction for `body`, and whether a target is within dashing reach.
  glm::vec3 ChooseDirection(const LevelManager& manager, const CharacterThirdPerson& body, bool& closeToTarget);
  /// World direction for `body` in a soccer match, and whether it is lined up behind the ball to dash.
  glm::vec3 ChooseSoccerDirection(const LevelManagerSoccerMode& pitch, const CharacterThirdPerson& body, bool& linedUp);

  Engine& engine;
  AutoplayInput& menus;
  std::vector<Bot> bots;
  bool padsPlugged = false;
  Ref<SceneObject> page;                 // the start page, of either match type
  Ref<LevelManager> match;               // the match it starts
  Ref<LevelManagerSoccerMode> soccer;    // the same match when it is soccer
  std::array<Collider*, 256> found{};
};

}  // namespace tumble
