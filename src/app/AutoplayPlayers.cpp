/*
 * Plays a match for several scripted players by sending key and pad events into Input, one device
 * per bot. Poll plugs in the pads, finds the start page, holds PLAY back until Join reports
 * everyone in, then passes the poll to the menu bot and steers each bot's character. Steer paces
 * the decisions and gets a world direction from the chick or the soccer chooser, which Hold turns
 * into axes or keys. Each Bot remembers what it holds down, so a later poll can send the matching
 * release.
 */
#include "app/AutoplayPlayers.h"

#include "app/ChickBotAim.h"

#include "app/AutoplayInput.h"
#include "app/SoccerAutoplay.h"

#include "content/chickmatch/GamePlayScene.h"
#include "content/chickmatch/StartPage.h"
#include "content/soccer/SoccerStartPage.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/ContollerContoller.h"
#include "game/characters/LocalPlayers.h"
#include "game/match/Constants.h"
#include "game/match/LevelManager.h"
#include "game/soccer/LevelManagerSoccerMode.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tumble {

namespace {

constexpr double kDecisionSeconds = 0.25;
constexpr double kDashCooldownSeconds = 2.0;
constexpr double kSoccerDecisionSeconds = 0.1;  // the soccer bot's own pace
constexpr double kSoccerDashCooldownSeconds = 0.8;
// Close to the sine of 22.5 degrees (0.383), so the eight key combinations cover nearly equal
// arcs: a stick of (0.3, 0.95) holds up alone, (0.6, 0.8) holds right and up.
constexpr float kKeyThreshold = 0.38f;  // of a unit direction: past it a keyboard bot holds that key (8 ways)

struct HalfKeys {
  Key right, left, up, down, dash, join;
};
// Dash and join share a key on each half, so a join press has to be let go before the match, where
// the same key means dash.
constexpr HalfKeys kLeftKeys{Key::D, Key::A, Key::W, Key::S, Key::Space, Key::Space};
constexpr HalfKeys kRightKeys{Key::Right, Key::Left, Key::Up, Key::Down, Key::RightControl, Key::RightControl};

// Whatever is not the left half gets the right half's keys, pads included, so callers test IsPad
// first.
const HalfKeys& KeysOf(InputDevice device) {
  return device.kind == InputDevice::Kind::KeyboardLeft ? kLeftKeys : kRightKeys;
}

// Compares addresses, so an empty entry never matches.
bool OnTeam(const std::vector<Ref<CharacterThirdPerson>>& team, const CharacterThirdPerson& body) {
  return std::any_of(team.begin(), team.end(), [&body](const Ref<CharacterThirdPerson>& entry) { return entry.Get() == &body; });
}

}  // namespace

AutoplayPlayers::AutoplayPlayers(Engine& owner, AutoplayInput& menuBot, std::size_t players)
    : engine(owner), menus(menuBot) {
  for (std::size_t i = 0; i < std::min(players, kMaxBots); ++i) bots.push_back(Bot{.device = DeviceOf(i)});
}

InputDevice AutoplayPlayers::DeviceOf(std::size_t index) {
  if (index == 0) return InputDevice::KeyboardLeft();
  if (index == 1) return InputDevice::KeyboardRight();
  // Bots 2 and 3 hold pads 100 and 101, since the first two indices belong to the keyboard.
  return InputDevice::Pad(kFirstPadId + static_cast<std::int32_t>(index) - 2);
}

void AutoplayPlayers::Poll(Input& input, double seconds) {
  if (!padsPlugged) {
    std::vector<std::string> names;
    for (const Bot& bot : bots) {
      if (!bot.device.IsPad()) continue;
      input.PadConnected(bot.device.pad);
      names.push_back("Scripted pad " + std::to_string(bot.device.pad));
    }
    if (!names.empty()) input.SetConnectedPads(std::move(names));
    padsPlugged = true;
  }
  if (!FindPage()) {
    menus.Poll(input, seconds);  // a scene without a match: the tutorial, played by the pointer
    return;
  }
  // Everyone joins before PLAY is tapped.
  if (page->ActiveInHierarchy() && !Join(input)) return;
  menus.Poll(input, seconds);

  const LevelManager* manager = match.Get();
  if (manager == nullptr) return;
  for (Bot& bot : bots) {
    const CharacterThirdPerson* body = nullptr;
    // A bot finds its character by device, not by its place in the list. Without a match body
    // stays null, and Steer is still called so that the bot lets go of its controls.
    for (const Ref<ContollerContoller>& control : manager->LocalPlayerControls()) {
      if (control && control->Device == bot.device) body = control->LinkedCharacter();
    }
    Steer(input, bot, body, seconds);
  }
}

bool AutoplayPlayers::FindPage() {
  // The references are kept while the page lives; once it is gone, the next poll searches again.
  if (page) return true;
  const Scene& scene = engine.GetScene();
  if (StartPage* chick = scene.FindComponent<StartPage>(true)) {
    page = &chick->Object();
    match = chick->Manager;
    // Steer takes a set soccer reference to mean a soccer match, so it must be cleared when a
    // chick match is found.
    soccer = {};
    return true;
  }
  if (SoccerStartPage* pitch = scene.FindComponent<SoccerStartPage>(true)) {
    page = &pitch->Object();
    soccer = pitch->Manager;
    match = soccer.Get();
    return true;
  }
  return false;
}

bool AutoplayPlayers::Join(Input& input) {
  const LocalPlayers* players = LocalPlayers::Of(engine);
  if (players == nullptr) return true;
  bool all = true;
  for (Bot& bot : bots) {
    // A press goes down in one poll and up in the next, and either step makes the result false. A
    // bot still not listed after letting go presses again. With the player list present, true
    // therefore means that everyone is in and no join key is down.
    if (bot.joinHeld) {
      SetJoin(input, bot, false);
      all = false;
    } else if (players->IndexOf(bot.device) < 0) {
      SetJoin(input, bot, true);
      all = false;
    }
  }
  return all;
}

void AutoplayPlayers::Steer(Input& input, Bot& bot, const CharacterThirdPerson* body, double seconds) {
  // Comes before the early returns below, so the dash is let go in the next poll even if the
  // character has vanished or no decision is due.
  if (bot.dashHeld) SetDash(input, bot, false);  // a dash is one press
  if (body == nullptr || !body->Object().ActiveInHierarchy()) {
    Hold(input, bot, glm::vec3(0.0f));
    return;
  }
  // Between decisions nothing is sent, and the device keeps the direction it already holds.
  if (seconds < bot.nextDecision) return;
  const LevelManagerSoccerMode* pitch = soccer.Get();
  bot.nextDecision = seconds + (pitch != nullptr ? kSoccerDecisionSeconds : kDecisionSeconds);
  bool close = false;
  // Poll has already returned on a null match, which makes the dereference valid here.
  const glm::vec3 world = pitch != nullptr ? ChooseSoccerDirection(*pitch, *body, close)
                                           : ChooseDirection(*match, *body, close);
  Hold(input, bot, world);
  // A target in reach is not enough: the cooldown must be over and the bot must be moving. In
  // soccer, a dash at 10.0 s allows the next from 10.8 s.
  if (close && seconds >= bot.nextDash && !VectorsEqual(world, glm::vec3(0.0f))) {
    SetDash(input, bot, true);
    bot.nextDash = seconds + (pitch != nullptr ? kSoccerDashCooldownSeconds : kDashCooldownSeconds);
  }
}

glm::vec3 AutoplayPlayers::ChooseSoccerDirection(const LevelManagerSoccerMode& pitch, const CharacterThirdPerson& body,
                                                 bool& linedUp) {
  // Set first so that the early return below also reports no dash.
  linedUp = false;
  const SceneObject* ball = pitch.soccerBall.Get();
  // Each side attacks the other's goal.
  const SceneObject* goal = OnTeam(pitch.redTeam, body) ? pitch.theirSideGoalMarker.Get() : pitch.mySideGoalMarker.Get();
  // Between kick-offs the ball is hidden and the controls are off: let go.
  if (ball == nullptr || goal == nullptr || !ball->ActiveInHierarchy() ||
      pitch.CurrentGameplayState() != LevelManagerSoccerMode::GameplayState::Playing) {
    return glm::vec3(0.0f);
  }
  return SoccerAutoplay::Steer(body.Object().Position(), ball->Position(), goal->Position(), linedUp);
}

void AutoplayPlayers::Hold(Input& input, Bot& bot, glm::vec3 world) {
  // The sources turn the stick by the camera rig's heading; undo that turn.
  float rigYaw = 0.0f;
  if (const LevelManager* manager = match.Get()) {
    if (const SceneObject* rig = manager->CamContainer.Get()) rigYaw = std::atan2(rig->Forward().x, rig->Forward().z);
  }
  const float c = std::cos(-rigYaw);
  const float s = std::sin(-rigYaw);
  // With the rig facing +x the yaw is 90 degrees, so c is 0 and s is -1; a world direction of (1,
  // 0) along x and z becomes the stick (0, 1), straight up.
  const glm::vec2 stick{c * world.x + s * world.z, -s * world.x + c * world.z};
  if (bot.device.IsPad()) {
    input.SetPadAxis(bot.device.pad, Input::kAxisHorizontal, stick.x);
    input.SetPadAxis(bot.device.pad, Input::kAxisVertical, stick.y);
    return;
  }
  const HalfKeys& keys = KeysOf(bot.device);
  // Key::Count stands for no key on that axis, so a zero direction releases both.
  const Key horizontal = stick.x > kKeyThreshold ? keys.right : stick.x < -kKeyThreshold ? keys.left : Key::Count;
  const Key vertical = stick.y > kKeyThreshold ? keys.up : stick.y < -kKeyThreshold ? keys.down : Key::Count;
  const std::array<Key, 2> wanted{horizontal, vertical};
  // Slot 0 is horizontal and slot 1 vertical. Only changes are sent, and the old key goes up
  // before its opposite goes down, so the two are never held together.
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (bot.keysHeld[i] == wanted[i]) continue;
    if (bot.keysHeld[i] != Key::Count) input.KeyReleased(bot.keysHeld[i]);
    if (wanted[i] != Key::Count) input.KeyPressed(wanted[i]);
    bot.keysHeld[i] = wanted[i];
  }
}

void AutoplayPlayers::SetDash(Input& input, Bot& bot, bool pressed) {
  bot.dashHeld = pressed;
  if (bot.device.IsPad()) {
    input.SetPadButton(bot.device.pad, Input::kButtonFire2, pressed);
  } else {
    pressed ? input.KeyPressed(KeysOf(bot.device).dash) : input.KeyReleased(KeysOf(bot.device).dash);
  }
}

void AutoplayPlayers::SetJoin(Input& input, Bot& bot, bool pressed) {
  bot.joinHeld = pressed;
  if (bot.device.IsPad()) {
    input.SetPadButton(bot.device.pad, Input::kButtonJoin, pressed);
  } else {
    pressed ? input.KeyPressed(KeysOf(bot.device).join) : input.KeyReleased(KeysOf(bot.device).join);
  }
}

glm::vec3 AutoplayPlayers::ChooseDirection(const LevelManager& manager, const CharacterThirdPerson& body,
                                           bool& closeToTarget) {
  closeToTarget = false;
  PhysicsWorld* physics = PhysicsWorld::Of(engine);
  if (physics == nullptr) return glm::vec3(0.0f);
  // The search writes its hits into the member array, which all bots share in turn; nothing in it
  // is kept between calls.
  return ChickBotDirection(*physics, manager, body, found, closeToTarget);
}

}  // namespace tumble
