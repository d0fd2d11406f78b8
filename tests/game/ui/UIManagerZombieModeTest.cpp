/*
 * Raises match states by hand on an inactive zombie match manager and checks which of three panels
 * the interface manager leaves active after each one. No match runs; a single frame passes first,
 * and the states then follow one another on the same scene, so each expectation builds on the
 * state before it.
 */
#include "game/ui/UIManagerZombieMode.h"

#include "game/match/LevelManagerZombieMode.h"
#include "game/ui/CountDownDisplay.h"
#include "game/ui/ResultView.h"
#include "game/ui/ViewRig.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace tumble::test {
namespace {

// The zombie variant's manager hides nothing on creation, follows the states, and shows its result panel at
// the end with the rows as they stood.
TEST(UIManagerZombieModeTest, ThePanelsFollowTheStatesFromWhatTheSceneGaveThem) {
  Engine engine;
  Scene& scene = engine.GetScene();
  SceneObject& managerObject = scene.CreateObject("LevelManagerZombieMode");
  managerObject.SetActive(false);  // it never builds a match: the test raises its states
  auto& manager = managerObject.AddComponent<LevelManagerZombieMode>();
  SceneObject& canvas = MakeCanvas(scene);
  ResultView& result = MakeResultPanel(scene, 2);
  result.Object().SetActive(true);  // as a designer might leave it
  CountDownDisplay* initial = nullptr;
  CountDownDisplay* clock = nullptr;
  UIManagerZombieMode* ui = nullptr;
  {
    // The build scope stays open until the references below are set, so the manager is wired
    // before it closes.
    Scene::Build build(scene);
    initial = &MakeWidget<TextLabel>(scene, canvas, "InitialCountDown").Object().AddComponent<CountDownDisplay>();
    clock = &MakeWidget<TextLabel>(scene, canvas, "GameCountDown").Object().AddComponent<CountDownDisplay>();
    ui = &scene.CreateObject("UIManagerZombieMode").AddComponent<UIManagerZombieMode>();
    ui->levelManager = &manager;
    ui->InitialCountDownDisplay = initial;
    ui->GameCountDownDisplay = clock;
    ui->SummaryView = &result;
  }
  // Builds one digit per panel in the order initial countdown, clock, result: 010 means that only
  // the clock is active.
  const auto panels = [&] {
    std::string out;
    for (const Component* panel : {static_cast<const Component*>(initial), static_cast<const Component*>(clock),
                                   static_cast<const Component*>(&result)}) {
      out += panel->Object().ActiveSelf() ? '1' : '0';
    }
    return out;
  };
  EXPECT_EQ(panels(), "111") << "nothing hidden on creation";
  engine.RunFrame(1.0f / 60.0f);
  struct Step {
    const char* moment;
    GameState state;
    const char* panels;
  };
  // The second idle comes after play and expects 010, not 111: idle keeps whatever stands and does
  // not restore the start.
  const Step steps[] = {
      {"idle changes nothing", GameState::Idle, "111"},
      {"countdown", GameState::Countdown, "100"},
      {"play", GameState::GamePlay, "010"},
      {"idle again", GameState::Idle, "010"},
      {"end", GameState::End, "001"},
  };
  for (const Step& step : steps) {
    manager.GameStateChanged.Raise(step.state);
    EXPECT_EQ(panels(), step.panels) << step.moment;
  }
  // The result panel is active by now, yet its name labels must still hold the text they were
  // built with.
  for (const RowView& row : ReadResultPanel(result)) EXPECT_EQ(row.name, kUntouched) << "no ranking filled in";
}

}  // namespace
}  // namespace tumble::test
