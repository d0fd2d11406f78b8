#pragma once

#include "app/BotThumb.h"

#include "app/SoccerAutoplay.h"
#include "app/TutorialAutoplay.h"

#include "engine/InputBackend.h"
#include "engine/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace tumble {

class CharacterThirdPerson;
class Collider;
class Engine;
class Button;
class LevelManager;
class PhysicsWorld;
class ResultView;
class StartPage;

/// The autoplay bot, through the real input path. In a soccer scene it hands over to SoccerAutoplay, in the
/// tutorial to TutorialAutoplay; in the
/// chick match it taps the start page's play button, then steers the joystick with pointer drags toward the nearest chick (the nearest standing
/// character while it drives the bull), bends away from a nearby bull, and lifts the finger to dash when a
/// target is close. It decides every quarter second from the scene as it stands, so a run replays exactly
/// from its seed. Six seconds after the result page shows, it taps its restart. On a scene without a start
/// page it does nothing.
class AutoplayInput : public InputBackend {
public:
  explicit AutoplayInput(Engine& owner) : engine(owner), soccer(owner), tutorial(owner) {}

  void Poll(Input& input, double seconds) override;

private:
  bool FindControls();
  /// Presses `button` in the middle of its rectangle this poll and lets go in the next one.
  /// World direction to steer `body`, and whether a target is within dashing reach.
  glm::vec3 ChooseDirection(const CharacterThirdPerson& body, bool& closeToTarget);

  Engine& engine;
  Ref<StartPage> start;
  Ref<ResultView> result;
  Ref<Button> again;          // the result page's restart
  Ref<PhysicsWorld> physicsWorld;  // found with the controls
  double resultSince = -1.0;  // when the result page showed; -1 before
  double nextDecision = 0.0;
  BotThumb thumb;
  std::array<Collider*, 256> found{};
  SoccerAutoplay soccer;
  TutorialAutoplay tutorial;
};

}  // namespace tumble
