/*
 * Plays matches unattended by feeding touches into Input. Each poll takes one path: the soccer or
 * tutorial player if its controls are found, otherwise the start page, the result page or steering
 * the character. While `start` is set, the other two players are not searched for. Directions come
 * from ChickBotDirection and `thumb` turns them into input.
 */
#include "app/AutoplayInput.h"

#include "app/ChickBotAim.h"

#include "content/chickmatch/GamePlayScene.h"
#include "content/chickmatch/StartPage.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/match/Constants.h"
#include "game/match/LevelManager.h"
#include "game/ui/ResultView.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "widgets/Button.h"
#include "widgets/RectTransform.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <limits>

namespace tumble {

namespace {

constexpr double kDecisionSeconds = 0.25;
constexpr double kFirstTapSeconds = 0.5;
constexpr double kResultSeconds = 6.0;  // on the result page before playing again
constexpr double kDashCooldownSeconds = 2.0;
// On a screen 1080 high this is a drag of 225.
constexpr float kDragShare = 150.0f / 720.0f;  // of the screen height: how far the thumb drags
constexpr glm::vec2 kAnchorShare{0.5f, 220.0f / 720.0f};  // where the thumb goes down: the lower middle

}  // namespace

bool AutoplayInput::FindControls() {
  // Once the page is held, later calls end here, so the result view is looked up only in calls
  // that begin without a page.
  if (start) return true;
  const Scene& scene = engine.GetScene();
  if (StartPage* page = scene.FindComponent<StartPage>(true)) {
    start = page;
    physicsWorld = PhysicsWorld::Of(engine);
    thumb.Reset();
    // Negative means the result page has not been seen yet.
    resultSince = -1.0;
  }
  if (ResultView* view = scene.FindComponent<ResultView>(true)) {
    result = view;
    again = view->Object().GetComponentInChildren<Button>(true);
  }
  return static_cast<bool>(start);
}

void AutoplayInput::Poll(Input& input, double seconds) {
  // Whichever match the scene holds; a fresh scene is searched for both.
  if (!start && soccer.FindControls()) {
    soccer.Poll(input, seconds);
    return;
  }
  if (!start && tutorial.FindControls()) {
    tutorial.Poll(input, seconds);
    return;
  }
  if (!FindControls()) return;
  StartPage& page = *start;
  if (page.Object().ActiveInHierarchy()) {
    const Button* play = page.PlayButton.Get();
    // The delay only holds back the start of a tap; while Tapping() is true, Tap is called on each
    // poll whatever the clock says.
    if (play != nullptr && (thumb.Tapping() || seconds >= kFirstTapSeconds)) thumb.Tap(input, *play);
    return;
  }

  // The match is over: a look at the ranking, then another match.
  if (const ResultView* view = result.Get(); view != nullptr && view->Object().ActiveInHierarchy()) {
    // Stamped on the first poll that sees the page: seen at 40.0, the button is tapped from 46.0
    // on.
    if (resultSince < 0.0) resultSince = seconds;
    if (const Button* button = again.Get(); button != nullptr && (thumb.Tapping() || seconds - resultSince >= kResultSeconds)) {
      thumb.Tap(input, *button);
    }
    return;
  }

  const glm::vec2 screen(input.ScreenSize());
  const glm::vec2 anchor = kAnchorShare * screen;
  const float drag = kDragShare * screen.y;
  const LevelManager* manager = page.Manager.Get();
  // Another kind of controller gives null here, which leads to the lift below.
  auto* joystick = manager != nullptr ? dynamic_cast<VirtualJoystickController*>(manager->PlayerController.Get()) : nullptr;
  const CharacterThirdPerson* body = joystick != nullptr ? joystick->LinkedCharacter() : nullptr;
  if (body == nullptr || !body->Object().ActiveInHierarchy()) {
    thumb.Lift(input, anchor);
    return;
  }
  if (seconds < nextDecision) return;
  // Set before choosing, so a poll that finds no direction also waits a quarter of a second before
  // the next try.
  nextDecision = seconds + kDecisionSeconds;

  bool close = false;
  const glm::vec3 world = ChooseDirection(*body, close);
  // Zero means there is nowhere to go; the thumb is left as the last call put it.
  if (VectorsEqual(world, glm::vec3(0.0f))) return;
  thumb.Steer(input, world, joystick->CamContainer.Get(), anchor, drag, close, seconds, kDashCooldownSeconds);
}

glm::vec3 AutoplayInput::ChooseDirection(const CharacterThirdPerson& body, bool& closeToTarget) {
  // Cleared first, so the early return below cannot leave an old value with the caller.
  closeToTarget = false;
  PhysicsWorld* physics = physicsWorld.Get();
  const LevelManager* manager = start->Manager.Get();
  if (physics == nullptr || manager == nullptr) return glm::vec3(0.0f);
  return ChickBotDirection(*physics, *manager, body, found, closeToTarget);
}

}  // namespace tumble
