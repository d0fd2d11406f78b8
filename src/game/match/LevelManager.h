#pragma once

#include "game/match/GameState.h"

#include "engine/Component.h"
#include "game/match/DispatchLostBalanceEvent.h"
#include "game/match/EaterBase.h"

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/RequiredReferences.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"
#include "puppet/Puppet.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumble {

class CharacterThirdPerson;
class ContollerContoller;
class Eatable;
class LocalPlayers;
class MatchReport;
class Haptics;
class UserControlThirdPerson;
struct Template;

/// An axis-aligned rectangle of the arena floor, metres: `x` and `width` along world x, `y` and `height`
/// along world z, from the corner (x, y).
struct StageRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

/// The match manager: exactly one per gameplay scene. It owns the match state, the phase timer and the
/// sequence Countdown, GamePlay, End that `PlayGame` starts, the roster tables and the match events the
/// views listen to. This class is the chick match; other match types derive from it and replace the four
/// hooks (`OnFirstActivation`, `PrepareGame`, `StartGame`, `StopGame`), keeping the sequence and events.
///
/// Each state change runs its hook while `CurrentState()` still reads the previous state, then stores the
/// new state and raises `GameStateChanged`: whatever a hook raises reaches subscribers first.
class LevelManager : public Component {
public:
  /// Character to counter, in the order the entries were made. Ranked and shown by the views.
  using CharacterCounters = std::vector<std::pair<Ref<CharacterThirdPerson>, std::int32_t>>;
  /// Character to its own control source, in the order the roster was built (the human first).
  using CharacterControllers = std::vector<std::pair<Ref<CharacterThirdPerson>, Ref<UserControlThirdPerson>>>;

  /// The single bull of the scene; its rig root is hidden while nobody is the bull. Required.
  Ref<CharacterThirdPerson> Bull;
  /// The camera rig, parented to the body the human player steers. Required.
  Ref<SceneObject> CamContainer;
  /// The human player's control source. Required.
  Ref<UserControlThirdPerson> PlayerController;
  /// Template of every roster character; its own height (position y) is the characters' spawn height.
  /// Required; owned by the resource store.
  const Template* PlayerPrefab = nullptr;
  /// Template of a chick; its own height is the chicks' spawn height. Required; owned by the resource store.
  const Template* Chick = nullptr;

  /// Raised at the end of every state change with the new state, once it is stored; never for Idle.
  Event<GameState> GameStateChanged;
  /// Raised with the live chick counters after a character eats a chick, becomes the bull, or drops its
  /// chicks on losing balance. Read the table during the call; never change it.
  Event<const CharacterCounters&> ChickCounterChanged;
  /// Raised with the live smash counters after the bull eats a character. Read during the call only.
  Event<const CharacterCounters&> SmashCounterChanged;

  /// Starts the match sequence. Bound to the start control of the scene; one match per scene load, so a
  /// second call is refused with a warning, as is a call to a manager that is missing required references.
  /// The local players who joined (the engine's LocalPlayers) take their characters first.
  void PlayGame();
  /// Seconds of the GamePlay phase the next time it is entered; a running phase keeps its timer.
  void ChangeGameDuration(float duration) { gameDuration = duration; }
  /// Seconds left in the current phase; 0 before the match, and may end a phase slightly below 0.
  float Timer() const { return timer; }
  /// The live smash counters (every roster character has an entry), not a copy.
  const CharacterCounters& SmashCounterTable() const { return smashCounterTable; }
  /// The live roster with each character's own control source, in roster order.
  const CharacterControllers& AllCharactersAndControllers() const { return characterControllers; }
  /// The live chick counters (an entry from a character's first chick on).
  const CharacterCounters& ChickCounterTable() const { return chicksCounterTable; }
  /// The roster character whose control source drives the bull; nullptr before GamePlay.
  CharacterThirdPerson* CurrentBullOwner() const;
  /// Chicks spawned since the scene loaded, dropped ones included.
  int ChicksSpawned() const { return chicksSpawned; }
  /// The local players' own control sources, in joining order (P1 first); empty when no one joined and the
  /// human plays with `PlayerController` as designed.
  const std::vector<Ref<ContollerContoller>>& LocalPlayerControls() const { return localControls; }
  /// Adds to `host` the report of this match type (the chick match's MatchRecorder) and returns it.
  virtual MatchReport& AddMatchReport(SceneObject& host);

protected:
  void OnEnable() override;
  /// Checks the required references (a missing one is reported and switches the manager off), then builds
  /// what the match needs before it starts: the chick match's roster and first chicks.
  void OnFirstActivation() override;
  /// Keeps each local player's source on the device the player holds now (a pad plugged in again).
  void OnFrameTick() override;
  /// Runs on entering Countdown, after `timer` is set to `timeToStart`.
  virtual void PrepareGame();
  /// Runs on entering GamePlay, after `timer` is set to `gameDuration`: the chick match links the roster
  /// to their control sources, subscribes its eat handlers, picks the first bull and starts the spawner.
  virtual void StartGame();
  /// Runs on entering End: the chick match undoes what StartGame did.
  virtual void StopGame();

  /// Gives the roster's first characters to the players who joined: each steered by a ContollerContoller
  /// on their device, named "Me" for one and "P1".."P4" for more, and framed by the camera rig's
  /// SpreadFraming (the rig is then parented to no one). The first one's source becomes `PlayerController`.
  /// No one joined: the roster stays as built. Runs in PlayGame, before the sequence starts; a team match
  /// seats its players by side instead (AssignTeamSeats).
  virtual void SeatLocalPlayers();
  /// Players who joined on this machine; 0 in a game without local players.
  std::size_t JoinedLocalPlayers() const;
  /// A ContollerContoller for joined player `index` (in joining order), on their device and turned by the
  /// camera rig `rig`, added to LocalPlayerControls and kept on the device they hold. Call once per player,
  /// in order, from SeatLocalPlayers.
  ContollerContoller& AddLocalPlayerControl(std::size_t index, SceneObject& rig);
  /// Frames `players` (each a character and its control source) with `rig`'s SpreadFraming, the rig then
  /// parented to no one; a rig without one rides the first player's character instead.
  void FrameLocalPlayers(SceneObject& rig, std::span<const CharacterControllers::value_type> players);
  /// The one check of a match manager's required references, for `OnFirstActivation`: false when any is
  /// missing, which is logged, switches the manager off and refuses `PlayGame`.
  bool CheckReferences(std::string_view componentName, std::initializer_list<RequiredReference> references);

  /// The state stored last; during a hook, the state being left.
  GameState CurrentState() const { return currentState; }

  /// Revives the puppet of `from` and puts it back into play: life state Alive, `animationToStart` played
  /// on its model from the start, balance back to Puppet, teleported onto `position` and `rotation` with
  /// the muscles on their bones, then `mode`. The parts come from `from`'s CharacterRig; a character without
  /// a rig, or whose rig has no puppet, is reported and left alone.
  void MovePuppetCharacter(CharacterThirdPerson& from, const glm::vec3& position, const glm::quat& rotation,
                           PuppetMode mode, std::string_view animationToStart);

  /// Each roster character's own control source; entries are never removed, so the order is the roster's.
  CharacterControllers characterControllers;
  /// Seconds of the Countdown phase.
  static constexpr float timeToStart = 3.0f;
  /// Seconds of the GamePlay phase.
  float gameDuration = 90.0f;
  /// Seconds left in the current phase, counted down by frame time; never clamped.
  float timer = 0.0f;
  /// Display names for computer characters.
  std::vector<std::string> randomNames{
      "Ada", "Bo",  "Cleo", "Dex", "Eli",  "Fay", "Gus",  "Hana", "Ivo",  "Jun",
      "Kai", "Lea", "Milo", "Nia", "Otto", "Pia", "Quin", "Rex",  "Sol",  "Tess",
      "Uma", "Vic", "Wren", "Xan", "Yara", "Zed", "Ines", "Omar", "Ravi", "Suki",
  };

  /// A display name for a computer character from `unused` (names of `randomNames` not yet given out),
  /// which it takes the name from; one random draw. Start with `unused` empty: it fills from the list, and
  /// again once every name is out.
  std::string DrawComputerName(std::vector<std::string>& unused);

private:
  /// Builds the roster (the human first, named "Me", then the computer players) and the first chicks;
  /// hides the bull and listens to its meals.
  void InitGame();
  /// Parents the camera rig to `character`, unless the rig frames the local players.
  void CameraFollow(CharacterThirdPerson& character);
  /// A roster character at a stage point, from `PlayerPrefab`.
  CharacterThirdPerson* CreatePlayer();
  /// A point of `StageArea` at `height`: x drawn before z.
  glm::vec3 StagePoint(float height);
  void SpawnChickInRandPos();
  /// A chick at world (x, its template's height, y), facing away from the origin, steered by a new AI.
  void SpawnChickAtPos(float x, float y);
  /// A chick within 3 m of world (x, y), nearer ones likelier, kept on `StageArea`.
  void SpawnChickAtPosWithRandomDist(float x, float y);
  /// One chick every `SpawnInterval` seconds, until stopped.
  Routine SpawningChicks();
  /// A roster character ate a chick: count it, and at `BullThreashold` it takes over the bull and every
  /// other chick goes.
  void CharacterEatSomething(SceneObject& who, Eatable& eaten);
  /// Makes `character` the bull's owner: the previous owner comes back where the bull stands, `character` is
  /// hidden and its roster control source drives the bull.
  void ChangeCharacterToBull(CharacterThirdPerson& character);
  /// The bull ate a roster character: blow it away, score the owner and respawn it later.
  void BullEatPlayer(SceneObject& who, Eatable& eaten);
  /// Three seconds after a meal, the eaten character is put back at a stage point.
  Routine RespawnScheduler(Ref<CharacterThirdPerson> eaten);
  /// A roster character fell: its chicks scatter around it.
  void OnPuppetLoseBalance(CharacterThirdPerson& character);
  /// The roster control source of `character`, or nullptr for a non-roster character.
  UserControlThirdPerson* RosterControlOf(const CharacterThirdPerson& character) const;

  void ChangeState(GameState toState);
  Routine ProcessGameSequence();
  /// Counts `timer` down by frame time until it is 0 or below; ends at once when it already is.
  Routine CountDown();

  Ref<CharacterThirdPerson> currBullOwner;  // whose control source drives the bull now
  std::vector<std::pair<Ref<SceneObject>, Ref<CharacterThirdPerson>>> gameObjectToCharacterTable;  // roster
  CharacterCounters chicksCounterTable;  // entries made on a character's first chick
  CharacterCounters smashCounterTable;   // an entry per roster character from the roster build on
  static constexpr float SpawnInterval = 1.0f;  // seconds between chicks
  RoutineHandle Spawner;  // the chick spawner while it runs
  static constexpr std::int32_t InitialChickCount = 10;  // spawned with the roster
  std::vector<Ref<SceneObject>> chicks;  // spawned and not yet cleared
  static constexpr std::int32_t BullThreashold = 3;  // chicks that make a character the bull
  static constexpr std::int32_t NumOfPlayers = 8;    // the human included
  static constexpr StageRect StageArea{-16.0f, -12.0f, 25.0f, 37.0f};  // where spawns and respawns land
  RoutineHandle GameSequence;  // started by PlayGame
  GameState currentState = GameState::Idle;
  static constexpr float baseChickSpeed = 0.3f;   // control intensity of a chick before its random share
  static constexpr float basePlayerSpeed = 1.0f;  // given back to a source that stops driving the bull
  static constexpr float baseBullSpeed = 1.0f;    // given to the source that starts driving the bull
  int chicksSpawned = 0;
  bool missingReferences = false;  // found so at first activation: no match can start
  using MealSubscription = Subscription<EaterBase, SceneObject&, Eatable&>;
  MealSubscription bullMeals;                // the bull's, from the roster build to End
  std::vector<MealSubscription> chickMeals;  // the roster's eaters, during GamePlay
  std::vector<Subscription<DispatchLostBalanceEvent, CharacterThirdPerson&>> falls;  // the roster's, for good
  Ref<Haptics> deviceHaptics;  // found at enable
  Ref<LocalPlayers> localPlayers;  // found at enable; none in a game without local players
  std::vector<Ref<ContollerContoller>> localControls;  // one per seated local player, in joining order
  bool rigFramesPlayers = false;  // the camera rig frames the local players instead of riding one
};

}  // namespace tumble
