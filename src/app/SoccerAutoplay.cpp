#include "app/SoccerAutoplay.h"

#include "content/soccer/SoccerPitch.h"
#include "content/soccer/SoccerRestartButton.h"
#include "content/soccer/SoccerStartPage.h"
#include "game/characters/ActionBase.h"
#include "game/characters/CharacterThirdPerson.h"
#include "game/characters/VirtualJoystickController.h"
#include "game/soccer/LevelManagerSoccerMode.h"
#include "game/soccer/SoccerModeSaveData.h"
#include "game/soccer/UIBallSelectionView.h"
#include "game/soccer/UICharacterSelectionView.h"
#include "game/soccer/UnlockCondition.h"
#include "game/ui/SummaryView.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "widgets/Button.h"
#include "widgets/RectTransform.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace tumble {

namespace {

constexpr double kDecisionSeconds = 0.1;
constexpr double kFirstTapSeconds = 0.5;
constexpr double kResultSeconds = 5.0;  // on the summary before playing again
constexpr double kDashCooldownSeconds = 0.8;
constexpr float kBehind = 1.2f;       // metres behind the ball the approach aims at
constexpr float kRoundWide = 1.5f;    // metres beside the ball when going round it
constexpr float kLinedUpSide = 0.8f;  // metres off the line from the goal through the ball at most, to dash
constexpr float kDashReach = 4.5f;    // metres behind the ball at most, to dash
constexpr float kWallMargin = 0.6f;   // aim points stay this far inside the walls
constexpr float kDragShare = 150.0f / 720.0f;  // of the screen height: how far the thumb drags
constexpr glm::vec2 kAnchorShare{0.5f, 220.0f / 720.0f};  // where the thumb goes down: the lower middle

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

glm::vec3 OnPitch(const glm::vec3& at) {
  const glm::vec2 half = 0.5f * kSoccerPitchSize - glm::vec2(kWallMargin);
  return {glm::clamp(at.x, -half.x, half.x), 0.0f, glm::clamp(at.z, -half.y, half.y)};
}

}  // namespace

bool SoccerAutoplay::FindControls() {
  if (start) return true;
  const Scene& scene = engine.GetScene();
  SoccerStartPage* page = scene.FindComponent<SoccerStartPage>(true);
  if (page == nullptr) return false;
  start = page;
  manager = page->Manager;
  characterView = scene.FindComponent<UICharacterSelectionView>(true);
  ballView = scene.FindComponent<UIBallSelectionView>(true);
  summary = scene.FindComponent<SummaryView>(true);
  restart = scene.FindComponent<SoccerRestartButton>(true);
  thumb = BotThumb{};
  tourStep = 0;
  nextTap = kFirstTapSeconds;
  resultSince = -1.0;
  nextDecision = 0.0;
  return true;
}

glm::vec3 SoccerAutoplay::Steer(const glm::vec3& at, const glm::vec3& ball, const glm::vec3& goal, bool& linedUp) {
  const glm::vec3 self = Flat(at);
  const glm::vec3 b = Flat(ball);
  const glm::vec3 d = Normalize(Flat(goal) - b);  // the way the ball should go
  const glm::vec3 side(d.z, 0.0f, -d.x);
  const glm::vec3 offset = self - b;
  const float behind = -glm::dot(offset, d);  // > 0: the ball is between the character and the goal
  const float across = glm::dot(offset, side);
  linedUp = behind > 0.2f && std::abs(across) < kLinedUpSide && behind < kDashReach;
  if (linedUp) return Normalize(b - self);
  if (behind < 0.5f) {
    // On the wrong side: round the ball on the side already taken, wide enough not to push it back.
    const float turn = across >= 0.0f ? 1.0f : -1.0f;
    return Normalize(OnPitch(b - kBehind * d + turn * kRoundWide * side) - self);
  }
  return Normalize(OnPitch(b - kBehind * d) - self);
}

void SoccerAutoplay::Poll(Input& input, double seconds) {
  if (!FindControls()) return;
  SoccerStartPage& page = *start;
  const UICharacterSelectionView* characters = characterView.Get();
  const UIBallSelectionView* balls = ballView.Get();
  const bool onPages = page.Object().ActiveInHierarchy() ||
                       (characters != nullptr && characters->Object().ActiveInHierarchy()) ||
                       (balls != nullptr && balls->Object().ActiveInHierarchy());
  if (onPages) {
    if (!thumb.Tapping() && seconds < nextTap) return;
    const Button* button = toured ? page.PlayButton.Get() : TourButton(tourStep);
    if (button == nullptr) {
      toured = true;
      return;
    }
    if (!thumb.Tap(input, *button)) {  // let go: the step is done
      ++tourStep;
      nextTap = seconds + kTourPause;
    }
    return;
  }

  // The match is over: a look at the summary, then another match.
  if (const SummaryView* panel = summary.Get(); panel != nullptr && panel->Object().ActiveInHierarchy()) {
    if (resultSince < 0.0) resultSince = seconds;
    const SoccerRestartButton* again = restart.Get();
    if (again != nullptr && again->Control && (thumb.Tapping() || seconds - resultSince >= kResultSeconds)) {
      thumb.Tap(input, *again->Control);
    }
    return;
  }

  const glm::vec2 screen(input.ScreenSize());
  const glm::vec2 anchor = kAnchorShare * screen;
  const float drag = kDragShare * screen.y;
  const LevelManagerSoccerMode* match = manager.Get();
  auto* joystick = match != nullptr ? dynamic_cast<VirtualJoystickController*>(match->PlayerController.Get()) : nullptr;
  const CharacterThirdPerson* body = joystick != nullptr ? joystick->LinkedCharacter() : nullptr;
  const SceneObject* ball = match != nullptr ? match->soccerBall.Get() : nullptr;
  const SceneObject* goal = match != nullptr ? match->theirSideGoalMarker.Get() : nullptr;
  // Between kick-offs (ball hidden, controls detached) the finger comes off.
  if (body == nullptr || ball == nullptr || goal == nullptr || !ball->ActiveInHierarchy() ||
      match->CurrentGameplayState() != LevelManagerSoccerMode::GameplayState::Playing) {
    thumb.Lift(input, anchor);
    return;
  }
  if (seconds < nextDecision) return;
  // A touch put down during a dash is taken where the finger is when the dash ends, not where it went
  // down: the next touch waits for the dash to end.
  if (const auto* action = body->GetComponent<ActionBase>(); !thumb.Holding() && action != nullptr && action->InAction()) return;
  nextDecision = seconds + kDecisionSeconds;

  bool linedUp = false;
  const glm::vec3 world = Steer(body->Object().Position(), ball->Position(), goal->Position(), linedUp);
  if (VectorsEqual(world, glm::vec3(0.0f))) return;
  thumb.Steer(input, world, joystick->CamContainer.Get(), anchor, drag, linedUp, seconds, kDashCooldownSeconds);
}

namespace {

bool Unlocked(const UnlockCondition* condition) { return condition != nullptr && condition->IsConditionMet(); }

/// The button of the first slot in `slots` whose entry is locked, or nullptr.
template <class Slot>
const Button* LockedSlot(const std::vector<Ref<Slot>>& slots) {
  for (const Ref<Slot>& slot : slots) {
    if (slot && !Unlocked(slot->LinkedData().Condition())) return slot->template GetComponent<Button>();
  }
  return nullptr;
}

/// The button of the first unlocked slot other than the selected entry's, else the selected one's; nullptr
/// when none is unlocked.
template <class Slot>
const Button* UnlockedSlot(const std::vector<Ref<Slot>>& slots, int selectedId) {
  const Button* selected = nullptr;
  for (const Ref<Slot>& slot : slots) {
    if (!slot || !Unlocked(slot->LinkedData().Condition())) continue;
    if (slot->LinkedData().ID() != selectedId) return slot->template GetComponent<Button>();
    if (selected == nullptr) selected = slot->template GetComponent<Button>();
  }
  return selected;
}

const Button* NamedButton(const SceneObject* page, std::string_view path) {
  const SceneObject* object = page != nullptr ? page->FindChild(path) : nullptr;
  return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

}  // namespace

const Button* SoccerAutoplay::TourButton(int step) const {
  const SceneObject* home = start ? &start->Object() : nullptr;
  const UICharacterSelectionView* characters = characterView.Get();
  const UIBallSelectionView* balls = ballView.Get();
  const SceneObject* characterPage = characters != nullptr ? &characters->Object() : nullptr;
  const SceneObject* ballPage = balls != nullptr ? &balls->Object() : nullptr;
  const SoccerModeSaveData* save = SoccerModeSaveData::Instance();
  const int character = save != nullptr ? save->GetSelectedCharacterID() : -1;
  const int ball = save != nullptr ? save->GetSelectedBallID() : -1;
  // A step whose button is missing (nothing locked, say) taps the page's back button instead: the tour
  // goes on the same way whatever the catalogue holds.
  const auto either = [](const Button* first, const Button* second) { return first != nullptr ? first : second; };
  switch (step) {
    case 0: return NamedButton(home, "CharactersButton");
    case 1: return either(characters ? LockedSlot(characters->characters) : nullptr,
                          NamedButton(characterPage, "Panel/Back"));
    case 2: return either(characters ? UnlockedSlot(characters->characters, character) : nullptr,
                          NamedButton(characterPage, "Panel/Back"));
    case 3: return NamedButton(characterPage, "Panel/Back");
    case 4: return NamedButton(home, "BallsButton");
    case 5: return either(balls ? UnlockedSlot(balls->balls, ball) : nullptr, NamedButton(ballPage, "Panel/Back"));
    case 6: return NamedButton(ballPage, "Panel/Back");
    default: return nullptr;
  }
}

}  // namespace tumble
