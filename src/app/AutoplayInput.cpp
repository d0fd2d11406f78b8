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
constexpr float kDragShare = 150.0f / 720.0f;  // of the screen height: how far the thumb drags
constexpr glm::vec2 kAnchorShare{0.5f, 220.0f / 720.0f};  // where the thumb goes down: the lower middle

}  // namespace

bool AutoplayInput::FindControls() {
  if (start) return true;
  const Scene& scene = engine.GetScene();
  if (StartPage* page = scene.FindComponent<StartPage>(true)) {
    start = page;
    physicsWorld = PhysicsWorld::Of(engine);
    holding = false;
    tapping = false;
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
  if (!FindControls()) return;
  StartPage& page = *start;
  if (page.Object().ActiveInHierarchy()) {
    const Button* play = page.PlayButton.Get();
    if (play != nullptr && (tapping || seconds >= kFirstTapSeconds)) Tap(input, *play);
    return;
  }

  // The match is over: a look at the ranking, then another match.
  if (const ResultView* view = result.Get(); view != nullptr && view->Object().ActiveInHierarchy()) {
    if (resultSince < 0.0) resultSince = seconds;
    if (const Button* button = again.Get(); button != nullptr && (tapping || seconds - resultSince >= kResultSeconds)) {
      Tap(input, *button);
    }
    return;
  }

  const glm::vec2 screen(input.ScreenSize());
  const glm::vec2 anchor = kAnchorShare * screen;
  const float drag = kDragShare * screen.y;
  const LevelManager* manager = page.Manager.Get();
  auto* joystick = manager != nullptr ? dynamic_cast<VirtualJoystickController*>(manager->PlayerController.Get()) : nullptr;
  const CharacterThirdPerson* body = joystick != nullptr ? joystick->LinkedCharacter() : nullptr;
  if (body == nullptr || !body->Object().ActiveInHierarchy()) {
    if (holding) input.PointerReleased(anchor);
    holding = false;
    return;
  }
  if (seconds < nextDecision) return;
  nextDecision = seconds + kDecisionSeconds;

  bool close = false;
  const glm::vec3 world = ChooseDirection(*body, close);
  if (VectorsEqual(world, glm::vec3(0.0f))) return;
  // The joystick turns screen directions by the camera rig's heading; undo that turn.
  float rigYaw = 0.0f;
  if (const SceneObject* rig = joystick->CamContainer.Get()) {
    const glm::vec3 forward = rig->Forward();
    rigYaw = std::atan2(forward.x, forward.z);
  }
  const float c = std::cos(-rigYaw);
  const float s = std::sin(-rigYaw);
  screenDirection = Normalize(glm::vec2(c * world.x + s * world.z, -s * world.x + c * world.z));

  if (!holding) {
    input.PointerPressed(anchor);
    holding = true;
  } else if (close && seconds >= nextDash) {
    input.PointerReleased(anchor + drag * screenDirection);  // lifting after a drag dashes
    holding = false;
    nextDash = seconds + kDashCooldownSeconds;
  } else {
    input.PointerMoved(anchor + drag * screenDirection);
  }
}

void AutoplayInput::Tap(Input& input, const Button& button) {
  const RectTransform* rect = button.GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const ScreenRect area = rect->PixelRect();
  const glm::vec2 centre{area.x + 0.5f * area.width, area.y + 0.5f * area.height};
  if (tapping) {
    input.PointerReleased(centre);
  } else {
    input.PointerPressed(centre);
  }
  tapping = !tapping;
}

glm::vec3 AutoplayInput::ChooseDirection(const CharacterThirdPerson& body, bool& closeToTarget) {
  closeToTarget = false;
  PhysicsWorld* physics = physicsWorld.Get();
  const LevelManager* manager = start->Manager.Get();
  if (physics == nullptr || manager == nullptr) return glm::vec3(0.0f);
  return ChickBotDirection(*physics, *manager, body, found, closeToTarget);
}

}  // namespace tumble
