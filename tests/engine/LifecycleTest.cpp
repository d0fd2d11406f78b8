/*
 * Runs small scenes through an Engine and compares the hooks that fired, in order, with an
 * expected journal. Recorder components append lines such as "a1:Frame" to a shared vector, and
 * tests add their own marks to it. Within a frame, first activations come before physics ticks,
 * then frame ticks, resumed routines, animation, late ticks and rendering; pending destruction and
 * scene loads wait until after the late ticks. The table cases each get a new Engine, while the
 * fixture tests share the engine and journal of SceneFixture within one test.
 */
#include "SceneFixture.h"

#include <functional>
#include <memory>

namespace tumble::test {
namespace {

// On a new Engine one frame of this length brings exactly one physics step.
constexpr float kFrame = 1.0f / 60.0f;
// Frames this short add up to no physics step within a case.
constexpr float kShort = kFrame * 0.3f;

/// A recorder that runs an action in one of its frame ticks.
class Actor : public Recorder {
public:
  using Recorder::Recorder;
  // Runs once, in the next frame tick, and is empty afterwards.
  std::function<void(Actor&)> onFrame;

protected:
  void OnFrameTick() override {
    // Goes first so that "x:Frame" stands in the journal ahead of whatever the action causes.
    Recorder::OnFrameTick();
    // The action is moved out before the call. It therefore cannot run again next frame, and it
    // may assign onFrame without destroying the function that is running.
    if (auto action = std::exchange(onFrame, nullptr)) action(*this);
  }
};

struct LifecycleCase {
  const char* name;
  std::function<void(Engine&, std::vector<std::string>&)> run;
  std::vector<std::string> expected;
};

// Builds the scene "Two": object A with recorders a1 and a2, and A's child B with recorder b.
void RegisterTwo(Engine& engine, std::vector<std::string>& journal, bool childActive = true) {
  // The builder runs when the scene is loaded, not here, and it keeps a reference to the journal,
  // which therefore has to outlive the engine's use of the scene.
  engine.RegisterScene("Two", [&journal, childActive](Scene& scene) {
    SceneObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>(journal, "a1");
    a.AddComponent<Recorder>(journal, "a2");
    SceneObject& b = scene.CreateObject("B", &a);
    b.AddComponent<Recorder>(journal, "b");
    // Works even after AddComponent, because creation hooks are held back until the build is done.
    // With false, b gets no Creation at all during the load.
    b.SetActive(childActive);
  });
}

const LifecycleCase kCases[] = {
    {"a scene build creates everything, then the first frame starts and ticks in order",
     [](Engine& engine, auto& journal) {
       // Creation and Enable come as a pair for one component before the next has its turn. The
       // later hooks go phase by phase through all components, parent before child.
       RegisterTwo(engine, journal);
       engine.LoadSceneNow("Two");
       engine.RunFrame(kFrame);
     },
     {"a1:Creation", "a1:Enable", "a2:Creation", "a2:Enable", "b:Creation", "b:Enable",
      "a1:First", "a2:First", "b:First", "a1:Physics", "a2:Physics", "b:Physics",
      "a1:Frame", "a2:Frame", "b:Frame", "a1:Late", "a2:Late", "b:Late"}},

    {"a frame without a physics step has no physics ticks",
     [](Engine& engine, auto& journal) {
       RegisterTwo(engine, journal);
       engine.LoadSceneNow("Two");
       engine.RunFrame(kShort);
     },
     {"a1:Creation", "a1:Enable", "a2:Creation", "a2:Enable", "b:Creation", "b:Enable",
      "a1:First", "a2:First", "b:First", "a1:Frame", "a2:Frame", "b:Frame", "a1:Late", "a2:Late", "b:Late"}},

    {"an object built inactive is created only when it is first activated",
     [](Engine& engine, auto& journal) {
       RegisterTwo(engine, journal, false);
       engine.LoadSceneNow("Two");
       engine.RunFrame(kShort);
       // A mark that separates what happened before and after this point in the expected list.
       journal.push_back("--");
       engine.GetScene().FindObject("A")->FindChild("B")->SetActive(true);
       engine.RunFrame(kShort);
     },
     {"a1:Creation", "a1:Enable", "a2:Creation", "a2:Enable", "a1:First", "a2:First",
      "a1:Frame", "a2:Frame", "a1:Late", "a2:Late", "--", "b:Creation", "b:Enable",
      "b:First", "a1:Frame", "a2:Frame", "b:Frame", "a1:Late", "a2:Late", "b:Late"}},

    {"a component added during a frame tick is created at once and ticks from the next frame",
     [](Engine& engine, auto& journal) {
       // No scene build is running here, so AddComponent calls Creation and Enable at once.
       SceneObject& object = engine.GetScene().CreateObject("O");
       auto& actor = object.AddComponent<Actor>(journal, "x");
       // The new component has not had its First when this frame reaches the late ticks, so
       // "x:Late" stands alone there.
       actor.onFrame = [&journal](Actor& self) { self.Object().AddComponent<Recorder>(journal, "new"); };
       engine.RunFrame(kShort);
       journal.push_back("--");
       // The 0.3 frame already run and these 1.7 make 2.0 frames of time, so two physics steps
       // come before the single frame tick. "new:First" still precedes both.
       engine.RunFrame(kFrame * 1.7f);
     },
     {"x:Creation", "x:Enable", "x:First", "x:Frame", "new:Creation", "new:Enable", "x:Late", "--",
      "new:First", "x:Physics", "new:Physics", "x:Physics", "new:Physics", "x:Frame", "new:Frame",
      "x:Late", "new:Late"}},

    {"disabling stops ticks but not the component; enabling again does not start it twice",
     [](Engine& engine, auto& journal) {
       SceneObject& object = engine.GetScene().CreateObject("O");
       auto& recorder = object.AddComponent<Recorder>(journal, "r");
       engine.RunFrame(kShort);
       // The middle frame adds no line at all, and the third one has Frame and Late but no second
       // First.
       recorder.SetEnabled(false);
       engine.RunFrame(kShort);
       recorder.SetEnabled(true);
       engine.RunFrame(kShort);
     },
     {"r:Creation", "r:Enable", "r:First", "r:Frame", "r:Late", "r:Disable", "r:Enable", "r:Frame", "r:Late"}},

    {"a component disabled before its first frame starts only once it is enabled",
     [](Engine& engine, auto& journal) {
       SceneObject& object = engine.GetScene().CreateObject("O");
       auto& recorder = object.AddComponent<Recorder>(journal, "r");
       // The component was enabled on being added, hence the Enable and Disable pair. Its First
       // stays owed until a frame finds it enabled.
       recorder.SetEnabled(false);
       engine.RunFrame(kShort);
       recorder.SetEnabled(true);
       engine.RunFrame(kShort);
     },
     {"r:Creation", "r:Enable", "r:Disable", "r:Enable", "r:First", "r:Frame", "r:Late"}},

    {"deactivating a parent disables its children's components; reactivating enables them",
     [](Engine& engine, auto& journal) {
       RegisterTwo(engine, journal);
       engine.LoadSceneNow("Two");
       // Drops the lines of the load, so only the effects of switching A remain.
       journal.clear();
       SceneObject& a = *engine.GetScene().FindObject("A");
       // Only A is switched. B follows its parent both ways, without a SetActive call of its own.
       a.SetActive(false);
       engine.RunFrame(kShort);
       a.SetActive(true);
     },
     {"a1:Disable", "a2:Disable", "b:Disable", "a1:Enable", "a2:Enable", "b:Enable"}},

    {"destroy waits for the end of the frame; the destroyed one ticks no more meanwhile",
     [](Engine& engine, auto& journal) {
       SceneObject& object = engine.GetScene().CreateObject("O");
       auto& actor = object.AddComponent<Actor>(journal, "x");
       object.AddComponent<Recorder>(journal, "y");
       // y comes after x in the same frame tick and already misses its Frame, and neither gets a
       // Late. Both are disabled before either is destroyed.
       actor.onFrame = [](Actor& self) { self.Object().Destroy(); };
       engine.RunFrame(kShort);
       journal.push_back("--");
       engine.RunFrame(kShort);
     },
     {"x:Creation", "x:Enable", "y:Creation", "y:Enable", "x:First", "y:First", "x:Frame",
      "x:Disable", "y:Disable", "x:Destroy", "y:Destroy", "--"}},

    {"destroying one component leaves the others of its object",
     [](Engine& engine, auto& journal) {
       SceneObject& object = engine.GetScene().CreateObject("O");
       auto& x = object.AddComponent<Recorder>(journal, "x");
       object.AddComponent<Recorder>(journal, "y");
       engine.RunFrame(kShort);
       journal.clear();
       // Called between frames, so the removal waits for the end of the next one: y ticks first,
       // then x has Disable and Destroy. x itself no longer ticks in that frame.
       x.Destroy();
       engine.RunFrame(kShort);
       engine.RunFrame(kShort);
     },
     {"y:Frame", "y:Late", "x:Disable", "x:Destroy", "y:Frame", "y:Late"}},

    {"a never-activated object is destroyed without creation or destroy hooks",
     [](Engine& engine, auto& journal) {
       SceneObject& object = engine.GetScene().CreateObject("O");
       // Has to come before AddComponent, which would otherwise run Creation at once. Without
       // Creation there is nothing for a Destroy hook to undo, so the journal stays empty.
       object.SetActive(false);
       object.AddComponent<Recorder>(journal, "r");
       object.Destroy();
       engine.RunFrame(kFrame);
     },
     {}},

    {"a scene load destroys the old scene at the end of the frame, then builds the new one",
     [](Engine& engine, auto& journal) {
       engine.RegisterScene("One", [&journal](Scene& scene) {
         scene.CreateObject("Old").AddComponent<Recorder>(journal, "old");
       });
       engine.RegisterScene("Next", [&journal](Scene& scene) {
         scene.CreateObject("New").AddComponent<Recorder>(journal, "new");
       });
       engine.LoadSceneNow("One");
       engine.RunFrame(kShort);
       journal.push_back("--");
       // Only requests the load. The old scene still gets its Frame and Late, and the new one
       // stops at Enable because no further frame runs to start it.
       engine.LoadScene("Next");
       engine.RunFrame(kShort);
     },
     {"old:Creation", "old:Enable", "old:First", "old:Frame", "old:Late", "--", "old:Frame", "old:Late",
      "old:Disable", "old:Destroy", "new:Creation", "new:Enable"}},
};

TEST(Lifecycle, HooksRunInFrameOrder) {
  for (const LifecycleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Declared outside the inner block so that it outlives the engine, whose tear-down hooks still
    // write to it.
    std::vector<std::string> journal;
    {
      Engine engine;
      c.run(engine, journal);
      // Tear-down hooks are not part of the cases.
      journal.push_back("<end>");
      const auto end = std::find(journal.begin(), journal.end(), "<end>");
      EXPECT_EQ(std::vector<std::string>(journal.begin(), end), c.expected);
    }
  }
}

TEST_F(SceneFixture, CreationSeesFieldsSetByTheBuild) {
  struct Tuned : Component {
    float speed = 1.0f;
    float seenOnCreation = 0.0f;
    void OnCreation() override { seenOnCreation = speed; }
  };
  // speed is set after AddComponent has returned, yet Creation sees 4, because the hook waits for
  // the end of the build. Added outside a build, the component would see the default 1.
  engine.RegisterScene("Tuned", [](Scene& scene) { scene.CreateObject("T").AddComponent<Tuned>().speed = 4.0f; });
  engine.LoadSceneNow("Tuned");
  EXPECT_EQ(GetScene().FindObject("T")->GetComponent<Tuned>()->seenOnCreation, 4.0f);
}

TEST_F(SceneFixture, CreationMayDisableTheComponent) {
  struct SelfDisabling : Recorder {
    using Recorder::Recorder;
    void OnCreation() override {
      Recorder::OnCreation();
      // Disabling from within Creation comes before the first Enable, so neither Enable nor
      // Disable is noted, and the two steps add nothing.
      SetEnabled(false);
    }
  };
  GetScene().CreateObject("O").AddComponent<SelfDisabling>(journal, "s");
  Step(2);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"s:Creation"}));
}

TEST_F(SceneFixture, ObjectsKeptAcrossLoadsSurviveAndOthersGo) {
  engine.RegisterScene("Empty", [](Scene&) {});
  SceneObject& kept = GetScene().CreateObject("Kept");
  SceneObject& dropped = GetScene().CreateObject("Dropped");
  GetScene().KeepAcrossLoads(kept);
  // After the step the plain reference to the dropped object must not be used; a Ref reads null
  // instead. For the kept object, the same address shows that it was not rebuilt.
  const Ref<SceneObject> keptRef(kept);
  const Ref<SceneObject> droppedRef(dropped);
  ASSERT_TRUE(engine.LoadScene("Empty"));
  Step();
  EXPECT_EQ(GetScene().Name(), "Empty");
  EXPECT_EQ(keptRef.Get(), &kept);
  EXPECT_EQ(droppedRef.Get(), nullptr);
}

TEST_F(SceneFixture, SystemsHearASceneLoadBeforeTheOldSceneGoesAndAfterTheNewOneIsBuilt) {
  struct Watcher : EngineSystem {
    Engine* engine = nullptr;
    std::vector<std::string>* journal = nullptr;
    // Reads the name while the old scene is still current. The very first unload has an empty
    // name, as the scene the engine begins with has none.
    void SceneUnloading() override { journal->push_back("unloading " + engine->GetScene().Name()); }
    void SceneLoaded() override {
      // The new scene's objects are there to be found, and have had their creation hooks.
      const bool built = engine->GetScene().FindObject("New") != nullptr;
      journal->push_back("loaded " + engine->GetScene().Name() + (built ? " (built)" : " (empty)"));
    }
  } watcher;
  // Both pointers are set before AddSystem, since the hooks use them without a check.
  watcher.engine = &engine;
  watcher.journal = &journal;
  engine.RegisterScene("One", [](Scene&) {});
  engine.RegisterScene("Next", [this](Scene& scene) { scene.CreateObject("New").AddComponent<Recorder>(journal, "new"); });
  engine.AddSystem(watcher);
  engine.LoadSceneNow("One");
  ASSERT_TRUE(engine.LoadScene("Next"));
  Step();
  // The watcher is a local and goes before the fixture's engine does, so it has to be taken out
  // first.
  engine.RemoveSystem(watcher);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"unloading ", "loaded One (empty)", "unloading One", "new:Creation",
                                                     "new:Enable", "loaded Next (built)"}));
}

TEST_F(SceneFixture, UnknownSceneIsRefusedWithTheKnownNames) {
  engine.RegisterScene("Alpha", [](Scene&) {});
  engine.RegisterScene("Beta", [](Scene&) {});
  LogCapture log;
  EXPECT_FALSE(engine.LoadScene("Gamma"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Gamma"));
  // Matches the joined text, so both names have to be listed, in this order and with this
  // separator.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Alpha, Beta"));
}

}  // namespace
}  // namespace tumble::test

namespace tumble::test {
namespace {

TEST_F(SceneFixture, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void OnFrameTick() override { throw std::runtime_error("bad tick"); }
  };
  // Bad comes first, so its exception is thrown before Good's frame tick. Good must still get that
  // tick and the late one.
  GetScene().CreateObject("Bad").AddComponent<Thrower>();
  GetScene().CreateObject("Good").AddComponent<Recorder>(journal, "good");
  // The returned lines are dropped on purpose: this empties the journal of Good's Creation and
  // Enable.
  TakeJournal();
  LogCapture log;
  Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad tick"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad'"));
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"good:First", "good:Physics", "good:Frame", "good:Late"}));
}

}  // namespace
}  // namespace tumble::test

namespace tumble::test {
namespace {

TEST_F(SceneFixture, SystemsRunAtTheirPlacesInTheFrame) {
  struct Journaling : EngineSystem {
    std::vector<std::string>& lines;
    explicit Journaling(std::vector<std::string>& out) : lines(out) {}
    void PhysicsStep(float) override { lines.push_back("system:Physics"); }
    void Animate(float) override { lines.push_back("system:Animate"); }
    void Render() override { lines.push_back("system:Render"); }
  };
  struct Waiter : Recorder {
    using Recorder::Recorder;
    void OnFirstActivation() override {
      Recorder::OnFirstActivation();
      StartRoutine(Resume());
    }
    Routine Resume() {
      // Puts the note into the frame after the one that started the routine, which is why the
      // second step is the one compared.
      co_await NextFrame{};
      Note("Routine");
    }
  };
  Journaling system(journal);
  engine.AddSystem(system);
  GetScene().CreateObject("O").AddComponent<Waiter>(journal, "w");
  Step();
  TakeJournal();
  Step();
  // In the physics phase the components go before the system. The routine resumes after the frame
  // ticks and before animation, so what it changes is there for Animate in the same frame.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"w:Physics", "system:Physics", "w:Frame", "w:Routine",
                                                     "system:Animate", "w:Late", "system:Render"}));
  engine.RemoveSystem(system);
}

// Components keep the system they found at enable; systems go before the scene does.
TEST_F(SceneFixture, ASystemKeptFromEnableReadsEmptyOnceItIsGone) {
  struct Counter : EngineSystem {
    int uses = 0;
  };
  struct User : Component {
    Ref<Counter> system;
    int ticksWithout = 0;
    // Looked up once for each enable and not on each tick, so a system added later is not noticed
    // until the component is enabled again.
    void OnEnable() override { system = GetEngine().FindSystem<Counter>(); }
    void OnFrameTick() override {
      if (Counter* found = system.Get()) {
        ++found->uses;
      } else {
        ++ticksWithout;
      }
    }
  };
  // Held by pointer so that it can be destroyed in the middle of the test, while the component
  // still keeps its handle.
  auto first = std::make_unique<Counter>();
  engine.AddSystem(*first);
  auto& user = GetScene().CreateObject("user").AddComponent<User>();
  Step(2);
  EXPECT_EQ(first->uses, 2);

  // Taken out of the engine before it is freed, so the engine is not left with a dead system.
  engine.RemoveSystem(*first);
  first.reset();
  Counter second;  // made next, it takes the handle slot the first one left
  engine.AddSystem(second);
  Step();
  EXPECT_EQ(user.ticksWithout, 1);
  EXPECT_EQ(second.uses, 0) << "a handle to the gone system reached the one made in its place";

  // Switching off and on runs OnEnable again, and that is what replaces the stale handle.
  user.SetEnabled(false);
  user.SetEnabled(true);
  Step();
  EXPECT_EQ(second.uses, 1) << "enabling again finds the system there is now";
  engine.RemoveSystem(second);
}

// A phase visits the components whose class overrides its hook, however the override is declared (here,
// inherited, public or private), in the order they started, with one gone from between them.
TEST_F(SceneFixture, EachTickPhaseVisitsItsOverridersInStartOrder) {
  // Declares no hook of its own. Its ticks come from Recorder's overrides, which have to count as
  // well.
  class Inheriting : public Recorder {
  public:
    using Recorder::Recorder;
  };
  struct NoHooks : Component {};
  struct PublicLate : Component {
    explicit PublicLate(std::vector<std::string>& lines) : journal(lines) {}
    void OnLateTick() override { journal.push_back("late:Late"); }
    std::vector<std::string>& journal;
  };
  // Access does not affect virtual calls, so a private override must be visited like a public one.
  class PrivatePhysics : public Component {
  public:
    explicit PrivatePhysics(std::vector<std::string>& lines) : journal(lines) {}

  private:
    void OnPhysicsTick() override { journal.push_back("physics:Physics"); }
    std::vector<std::string>& journal;
  };
  GetScene().CreateObject("a").AddComponent<Recorder>(journal, "a");
  GetScene().CreateObject("none").AddComponent<NoHooks>();
  GetScene().CreateObject("late").AddComponent<PublicLate>(journal);
  auto& gone = GetScene().CreateObject("gone").AddComponent<Recorder>(journal, "gone");
  GetScene().CreateObject("inheriting").AddComponent<Inheriting>(journal, "inheriting");
  GetScene().CreateObject("physics").AddComponent<PrivatePhysics>(journal);
  // Lets all six components start before one is removed, so the gap lies in the middle of an
  // established order.
  Step(3);
  gone.Destroy();
  Step();
  TakeJournal();

  for (int frame = 0; frame < 3; ++frame) Step();  // at 1/60 s a frame, at least one physics step
  std::vector<std::string> physics, frames, late;
  for (const std::string& line : TakeJournal()) {
    if (line.ends_with(":Physics")) physics.push_back(line);
    if (line.ends_with(":Frame")) frames.push_back(line);
    if (line.ends_with(":Late")) late.push_back(line);
  }
  ASSERT_FALSE(physics.empty());
  // Three components override the physics hook, so any number of whole steps gives a multiple of
  // three. The next check then looks at the order within the first step only.
  ASSERT_EQ(physics.size() % 3, 0u) << "each step visits all three";
  EXPECT_EQ(std::vector<std::string>(physics.begin(), physics.begin() + 3),
            (std::vector<std::string>{"a:Physics", "inheriting:Physics", "physics:Physics"}));
  // Two overriders over three frames make six lines; neither the component without hooks nor the
  // destroyed one shows up.
  EXPECT_EQ(frames, (std::vector<std::string>{"a:Frame", "inheriting:Frame", "a:Frame", "inheriting:Frame",
                                              "a:Frame", "inheriting:Frame"}));
  // The late-only component was started between the other two and keeps that place in every frame,
  // giving three times three lines.
  EXPECT_EQ(late, (std::vector<std::string>{"a:Late", "late:Late", "inheriting:Late", "a:Late", "late:Late",
                                            "inheriting:Late", "a:Late", "late:Late", "inheriting:Late"}));
}

}  // namespace
}  // namespace tumble::test
