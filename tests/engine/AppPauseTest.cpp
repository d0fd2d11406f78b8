/*
 * Checks that the engine's pause state raises its event on a change and not on a repeat, and that
 * a destroyed component leaves it, with a component that records what it hears.
 */
#include "SceneFixture.h"

#include "engine/AppPause.h"
#include "engine/Subscription.h"

#include <vector>

namespace tumble::test {
namespace {

struct PauseListener : Component {
  std::vector<bool> heard;
  Subscription<AppPause, bool> pauses;
  void OnCreation() override { pauses.Set<&PauseListener::OnPause>(GetEngine().GetAppPause(), &AppPause::PauseChanged, *this); }
  void OnPause(bool paused) { heard.push_back(paused); }
};

TEST_F(SceneFixture, OnlyChangesOfThePauseStateAreRaised) {
  auto& listener = GetScene().CreateObject("Listener").AddComponent<PauseListener>();
  AppPause& pause = engine.GetAppPause();
  // A resume before any pause, a focus loss then a minimise, the restore then the focus coming back.
  for (const bool state : {false, true, true, false, false, true, false}) pause.Notify(state);
  // The first false matches the starting state; the second true and the next false repeat the one
  // before. Seven notices leave four.
  EXPECT_EQ(listener.heard, (std::vector<bool>{true, false, true, false}));
  EXPECT_FALSE(pause.Paused());
}

TEST_F(SceneFixture, ADestroyedListenerHearsNoMorePauses) {
  auto& listener = GetScene().CreateObject("Listener").AddComponent<PauseListener>();
  listener.Object().Destroy();
  // Lets the destruction take effect before the notice. The listener must not be read afterwards,
  // so the event is asked instead.
  Step();
  engine.GetAppPause().Notify(true);
  EXPECT_FALSE(engine.GetAppPause().PauseChanged.HasSubscribers());
}

}  // namespace
}  // namespace tumble::test
