/*
 * Tests a static slot that builds its component from a registered template on first use and hands
 * the same one back afterwards. The fixture registers the template under kPath; the tests then
 * call Get with an engine, directly or through Tracker::Instance, and check which object comes
 * back. They cover reuse across a scene load, replacement after destruction, separate engines, and
 * failures that log an error.
 */
#include "SceneFixture.h"

#include "engine/SelfCreatingInstance.h"

namespace tumble::test {
namespace {

constexpr std::string_view kPath = "Services/Tracker";

/// A singleton that makes itself from the template at kPath.
struct Tracker : Component {
  static inline SelfCreatingInstance<Tracker> instance{kPath, "Tracker"};
  static Tracker* Instance(Engine& engine) { return instance.Get(engine); }
  int frames = 0;
  void OnFrameTick() override { ++frames; }
};

class SelfCreatingInstanceTest : public SceneFixture {
protected:
  SelfCreatingInstanceTest() {
    Template tracker;
    tracker.name = "Tracker";
    tracker.build = [](SceneObject& root) {
      // The component sits on a child: the slot searches the whole instance.
      root.GetScene().CreateObject("Body", &root).AddComponent<Tracker>();
    };
    engine.GetResources().Register(std::string(kPath), std::move(tracker));
    engine.RegisterScene("Next", [](Scene&) {});
  }
};

TEST_F(SelfCreatingInstanceTest, TheFirstUseMakesOneThatLaterUsesAndSceneLoadsKeep) {
  // The slot is static and outlives a single test, so this also needs it to report nothing left
  // over from an earlier test.
  EXPECT_EQ(Tracker::instance.Peek(), nullptr);
  Tracker* made = Tracker::Instance(engine);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Parent()->Name(), "Tracker");
  EXPECT_EQ(Tracker::Instance(engine), made);
  EXPECT_EQ(GetScene().Roots().size(), 1u);

  Step();
  ASSERT_TRUE(engine.LoadScene("Next"));
  Step(3);
  EXPECT_EQ(GetScene().Name(), "Next");
  EXPECT_EQ(Tracker::Instance(engine), made) << "the scene load kept it";
  // One tick from the Step before the load and three from Step(3) after it: 1 + 3 = 4, so a lost
  // or doubled tick would show.
  EXPECT_EQ(made->frames, 4) << "and it ticked on through the load";
}

TEST_F(SelfCreatingInstanceTest, OneThatWasDestroyedIsMadeAgain) {
  Tracker* first = Tracker::Instance(engine);
  ASSERT_NE(first, nullptr);
  // Shows that the component is gone after Step without dereferencing the raw pointer, which
  // dangles by then.
  const Ref<Tracker> firstRef(first);
  first->Object().Parent()->Destroy();
  // Still there until the frame ends, but going: a new one is made at once.
  Tracker* second = Tracker::Instance(engine);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  Step();
  EXPECT_EQ(firstRef.Get(), nullptr);
  EXPECT_EQ(Tracker::Instance(engine), second);
}

TEST_F(SelfCreatingInstanceTest, AnotherEnginesInstanceIsNotThisOnes) {
  Tracker* ours = Tracker::Instance(engine);
  Engine other;
  other.GetResources().Register(std::string(kPath), *engine.GetResources().Load(kPath));
  Tracker* theirs = Tracker::Instance(other);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, ours);
  EXPECT_EQ(&theirs->GetEngine(), &other);
}

TEST_F(SelfCreatingInstanceTest, AMissingTemplateOrComponentMakesNothingAndSaysSo) {
  struct Orphan : Component {};
  SelfCreatingInstance<Orphan> missing{"Services/Nowhere", "Orphan"};
  // This template does exist, but its instance holds a Tracker, so the slot fails only after
  // building objects that must then be removed.
  SelfCreatingInstance<Orphan> wrong{kPath, "Orphan"};
  LogCapture log;
  EXPECT_EQ(missing.Get(engine), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Services/Nowhere"));
  EXPECT_EQ(wrong.Get(engine), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "holds no Orphan"));
  Step();
  EXPECT_TRUE(GetScene().Roots().empty()) << "the instance without the component is removed";
}

}  // namespace
}  // namespace tumble::test
