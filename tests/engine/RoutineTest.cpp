/*
 * Checks how routines (C++20 coroutines started on a component) run against the frame loop: when
 * their steps run, what they can wait for and what ends them. Runner supplies small routine bodies
 * that log lines stamped with the frame count, and its late tick logs too, so one journal shows
 * the order of both. A test starts a routine, steps the engine and then compares the journal, or
 * watches a LocalGuard counter to see whether the coroutine's locals are gone.
 */
#include "SceneFixture.h"

namespace tumble::test {
namespace {

/// Counts live instances, to see that a stopped routine's locals are destroyed.
struct LocalGuard {
  explicit LocalGuard(int& counter) : live(counter) { ++live; }
  ~LocalGuard() { --live; }
  int& live;
};

class Runner : public Component {
public:
  explicit Runner(std::vector<std::string>& lines) : journal(lines) {}

  // The name is taken by value so that it lives in the coroutine frame; a reference to the
  // caller's temporary string would dangle after the first suspension. Started in frame 1 with
  // count 2, this logs step 0 @1, step 1 @2 and done @3.
  Routine Frames(std::string name, int count) {
    for (int i = 0; i < count; ++i) {
      journal.push_back(name + " step " + std::to_string(i) + " @" + std::to_string(GetTime().FrameCount()));
      co_await NextFrame{};
    }
    journal.push_back(name + " done @" + std::to_string(GetTime().FrameCount()));
  }

  Routine Wait(float seconds) {
    journal.push_back("wait start @" + std::to_string(GetTime().FrameCount()));
    co_await Seconds{seconds};
    journal.push_back("wait over @" + std::to_string(GetTime().FrameCount()));
  }

  Routine Parent() {
    journal.push_back("parent start");
    co_await Frames("child", 2);
    journal.push_back("parent resumed @" + std::to_string(GetTime().FrameCount()));
  }

  Routine Forever(int& live) {
    // Lives in the coroutine frame. The loop below has no exit, so the counter drops again when
    // that frame is destroyed from outside.
    LocalGuard guard(live);
    for (;;) co_await NextFrame{};
  }

  Routine StopsItself() {
    // Gives StartRoutine time to return: the caller stores the handle in self after this first
    // suspension, and the stop below needs it.
    co_await NextFrame{};
    journal.push_back("before stop");
    StopRoutine(self);
    co_await NextFrame{};
    journal.push_back("after stop");  // never reached
  }

  Routine Throws() {
    // Suspends first, so that the exception comes out of a resume inside the frame loop and not
    // out of the StartRoutine call.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }

  std::vector<std::string>& journal;
  RoutineHandle self;

protected:
  void OnLateTick() override { journal.push_back("late @" + std::to_string(GetTime().FrameCount())); }
};

class RoutineTest : public SceneFixture {
protected:
  Runner& MakeRunner() { return GetScene().CreateObject("R").AddComponent<Runner>(journal); }
  // Empties the journal through TakeJournal, so a second call sees just the lines written since.
  std::vector<std::string> Without(const std::string& fragment) {
    std::vector<std::string> kept;
    for (auto& line : TakeJournal()) {
      if (line.find(fragment) == std::string::npos) kept.push_back(line);
    }
    return kept;
  }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndNextFrameResumesBeforeLateTicks) {
  Step();  // frame 1
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.Frames("r", 2));
  // Logged with no frame in between, so StartRoutine itself ran the body up to its first co_await.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r step 0 @1"}));
  Step(3);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r step 1 @2", "late @2", "r done @3", "late @3", "late @4"}));
}

TEST_F(RoutineTest, SecondsWaitForGameTimeAndAtLeastOneFrame) {
  struct Case {
    float seconds;
    float timeScale;
    int expectedFrames;  // frames after the start frame
  };
  // At 1/60 s a frame, 0.51 s is 30.6 frames and ends in the 31st after the start; at scale 2 each
  // frame counts double, so 0.5 s takes 15. Zero seconds still suspends for one frame.
  const Case cases[] = {{0.0f, 1.0f, 1}, {0.5f, 1.0f, 30}, {0.51f, 1.0f, 31}, {0.5f, 2.0f, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s at scale " << c.timeScale);
    Engine local;
    std::vector<std::string> lines;
    auto& runner = local.GetScene().CreateObject("R").AddComponent<Runner>(lines);
    local.GetTime().SetTimeScale(c.timeScale);
    local.RunFrame(kFrame);
    runner.StartRoutine(runner.Wait(c.seconds));
    for (int i = 0; i < 100; ++i) local.RunFrame(kFrame);
    std::vector<std::string> waits;
    for (auto& line : lines) {
      if (line.rfind("wait", 0) == 0) waits.push_back(line);
    }
    EXPECT_EQ(waits, (std::vector<std::string>{"wait start @1", "wait over @" + std::to_string(1 + c.expectedFrames)}));
  }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsTimedWaitsButNotFrameWaits) {
  Runner& runner = MakeRunner();
  engine.GetTime().SetTimeScale(0.0f);
  runner.StartRoutine(runner.Wait(0.1f));
  runner.StartRoutine(runner.Frames("f", 1));
  Step(60);
  EXPECT_EQ(Without("late"), (std::vector<std::string>{"wait start @0", "f step 0 @0", "f done @1"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesInTheFrameItEnds) {
  Runner& runner = MakeRunner();
  Step();
  runner.StartRoutine(runner.Parent());
  // Runs one frame past the child's end, so a parent resumed a frame late would show up as @4.
  Step(3);
  EXPECT_EQ(Without("late"), (std::vector<std::string>{"parent start", "child step 0 @1", "child step 1 @2",
                                                      "child done @3", "parent resumed @3"}));
}

TEST_F(RoutineTest, AwaitingAHandleOfAStoppedRoutineDoesNotHang) {
  struct Waiter : Runner {
    using Runner::Runner;
    Routine WaitFor(RoutineHandle other) {
      co_await other;
      journal.push_back("released @" + std::to_string(GetTime().FrameCount()));
    }
  };
  auto& waiter = GetScene().CreateObject("W").AddComponent<Waiter>(journal);
  int live = 0;
  const RoutineHandle forever = waiter.StartRoutine(waiter.Forever(live));
  waiter.StartRoutine(waiter.WaitFor(forever));
  Step(2);
  // Stopped between frames 2 and 3; the waiter is let go in the next frame, not inside this call.
  waiter.StopRoutine(forever);
  Step();
  EXPECT_EQ(Without("late"), (std::vector<std::string>{"released @3"}));
  EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, StoppingByHandleEndsItAndDestroysItsLocals) {
  Runner& runner = MakeRunner();
  int live = 0;
  const RoutineHandle handle = runner.StartRoutine(runner.Forever(live));
  Step(3);
  EXPECT_TRUE(runner.IsRunning(handle));
  EXPECT_EQ(live, 1);
  runner.StopRoutine(handle);
  EXPECT_FALSE(runner.IsRunning(handle));
  // No frame has run since the stop, so the locals are destroyed within StopRoutine.
  EXPECT_EQ(live, 0);
  runner.StopRoutine(handle);  // stale: ignored
  EXPECT_EQ(GetScene().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  Runner& runner = MakeRunner();
  runner.self = runner.StartRoutine(runner.StopsItself());
  Step(3);
  EXPECT_FALSE(runner.IsRunning(runner.self));
  EXPECT_EQ(Without("late"), (std::vector<std::string>{"before stop"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsRoutinesDisablingDoesNot) {
  struct Case {
    const char* name;
    void (*act)(Runner&);
    bool stillRunning;
  };
  const Case cases[] = {
      {"disable component", [](Runner& r) { r.SetEnabled(false); }, true},
      {"deactivate object", [](Runner& r) { r.Object().SetActive(false); }, false},
      {"deactivate parent", [](Runner& r) { r.Object().Parent()->SetActive(false); }, false},
      {"destroy object", [](Runner& r) { r.Object().Destroy(); }, false},
      {"destroy component", [](Runner& r) { r.Destroy(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    std::vector<std::string> lines;
    SceneObject& parent = local.GetScene().CreateObject("P");
    auto& runner = local.GetScene().CreateObject("R", &parent).AddComponent<Runner>(lines);
    int live = 0;
    const RoutineHandle handle = runner.StartRoutine(runner.Forever(live));
    c.act(runner);
    // Runs a frame because destruction is carried out at the end of one. Afterwards the runner may
    // be gone, so the scene's routines are asked instead of the component.
    local.RunFrame(kFrame);
    EXPECT_EQ(local.GetScene().Routines().IsRunning(handle), c.stillRunning);
    EXPECT_EQ(live, c.stillRunning ? 1 : 0);
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  Runner& runner = MakeRunner();
  runner.Object().SetActive(false);
  LogCapture log;
  const RoutineHandle handle = runner.StartRoutine(runner.Frames("r", 1));
  EXPECT_FALSE(runner.IsRunning(handle));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // Not even the first step ran, which would have logged a line at once.
  EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
  Runner& runner = MakeRunner();
  LogCapture log;
  const RoutineHandle handle = runner.StartRoutine(runner.Throws());
  Step(2);
  EXPECT_FALSE(runner.IsRunning(handle));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

}  // namespace
}  // namespace tumble::test
