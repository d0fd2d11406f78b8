#pragma once

#include "engine/InputBackend.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tumble {

class Button;
class CharacterThirdPerson;
class Engine;
class LevelManagerSoccerMode;
class SoccerResultPanel;
class SoccerStartPage;

/// The autoplay bot of the soccer match, through the real input path: it taps the start page's play
/// button, then drags the joystick to bring the player's character behind the ball on the line from the
/// goal it attacks, going round the ball when it stands on the wrong side, and lifts the finger to dash
/// into the ball once lined up. It decides every tenth of a second from the scene as it stands, so a run
/// replays exactly from its seed. A few seconds after the result panel shows, it taps PLAY AGAIN.
class SoccerAutoplay : public InputBackend {
public:
  explicit SoccerAutoplay(Engine& owner) : engine(owner) {}

  /// True when the scene is a soccer match (it has a SoccerStartPage); only then does Poll act.
  bool FindControls();
  void Poll(Input& input, double seconds) override;

  /// Where the bot steers `at` for a ball at `ball` and the goal it attacks at `goal` (ground plane, y 0),
  /// and whether it stands lined up close behind the ball, ready to dash. Kept apart for the tests.
  static glm::vec3 Steer(const glm::vec3& at, const glm::vec3& ball, const glm::vec3& goal, bool& linedUp);

private:
  /// Presses `button` in the middle of its rectangle this poll and lets go in the next one.
  void Tap(Input& input, const Button& button);

  Engine& engine;
  Ref<SoccerStartPage> start;
  Ref<SoccerResultPanel> result;
  Ref<LevelManagerSoccerMode> manager;
  double resultSince = -1.0;  // when the result panel showed; -1 before
  bool tapping = false;
  bool holding = false;
  double nextDecision = 0.0;
  double nextDash = 0.0;
  glm::vec2 screenDirection{0.0f, 1.0f};
};

}  // namespace tumble
