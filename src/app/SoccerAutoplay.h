#pragma once

#include "app/BotThumb.h"

#include "engine/InputBackend.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tumble {

class Button;
class CharacterThirdPerson;
class Engine;
class LevelManagerSoccerMode;
class SoccerRestartButton;
class SoccerStartPage;
class SummaryView;
class UIBallSelectionView;
class UICharacterSelectionView;

/// The autoplay bot of the soccer match, through the real input path. On the first home page of the run it
/// tours the pages: the character page, where it highlights a locked character and then selects an
/// unlocked one, the ball page, where it selects a ball, and home again; then (and on every later home
/// page) it taps PLAY. In play it drags the joystick to bring the player's character behind the ball on the line from the
/// goal it attacks, going round the ball when it stands on the wrong side, and lifts the finger to dash
/// into the ball once lined up. It decides every tenth of a second from the scene as it stands, so a run
/// replays exactly from its seed. A few seconds after the summary shows, it taps PLAY AGAIN, which shows the
/// interstitial and reloads the match.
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
  /// The button the tour's step `step` taps, or nullptr once the tour is over.
  const Button* TourButton(int step) const;

  /// Seconds between the tour's taps, long enough to see each page.
  static constexpr double kTourPause = 1.5;

  Engine& engine;
  Ref<SoccerStartPage> start;
  Ref<UICharacterSelectionView> characterView;
  Ref<UIBallSelectionView> ballView;
  Ref<SummaryView> summary;
  Ref<SoccerRestartButton> restart;
  Ref<LevelManagerSoccerMode> manager;
  double resultSince = -1.0;  // when the summary showed; -1 before
  bool toured = false;        // the page tour runs on the first home page of the run only
  int tourStep = 0;
  double nextTap = 0.0;
  double nextDecision = 0.0;
  BotThumb thumb;
};

}  // namespace tumble
