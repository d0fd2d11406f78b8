/*
 * Exercises templates stored as named resources, the warning for a name that was not registered,
 * and a slot shared by a component type that points at its latest instance. MakeRig supplies a
 * build function that fills in a root object; instantiating the template runs it, and the
 * ChildCounter on the root records what existed when its creation callback ran.
 */
#include "SceneFixture.h"

#include "engine/InstanceSlot.h"

namespace tumble::test {
namespace {

/// Notes, on creation, how many children its object has: a template's whole hierarchy exists by then.
struct ChildCounter : Component {
  std::size_t childrenOnCreation = 0;
  void OnCreation() override { childrenOnCreation = Object().ChildCount(); }
};

Template MakeRig() {
  Template rig;
  rig.name = "Rig";
  rig.position = {0.0f, 1.0f, 0.0f};
  rig.build = [](SceneObject& root) {
    // Added before the children on purpose: a count of 3 then proves that OnCreation waits for the
    // whole build instead of running inside AddComponent.
    root.AddComponent<ChildCounter>();
    Scene& scene = root.GetScene();
    scene.CreateObject("behaviour", &root);
    scene.CreateObject("puppet", &root);
    scene.CreateObject("character", &root);
  };
  return rig;
}

TEST_F(SceneFixture, TemplatesInstantiateFreshHierarchiesCreatedBeforeReturning) {
  engine.GetResources().Register("Characters/Rig", MakeRig());
  const Template* rig = engine.GetResources().Load("Characters/Rig");
  ASSERT_NE(rig, nullptr);

  // The position passed here replaces the template's own (0, 1, 0), which is why y reads 0 below.
  SceneObject& placed = GetScene().Instantiate(*rig, {5.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(placed.GetComponent<ChildCounter>()->childrenOnCreation, 3u);
  EXPECT_EQ(placed.Position(), glm::vec3(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(placed.Child(2)->Name(), "character");

  SceneObject& holder = GetScene().CreateObject("holder");
  holder.SetLocalPosition({0.0f, 0.0f, 2.0f});
  // With only a parent given, the template's pose becomes local to it: (0, 1, 0) under (0, 0, 2)
  // gives (0, 1, 2).
  SceneObject& nested = GetScene().Instantiate(*rig, &holder);
  EXPECT_EQ(nested.Parent(), &holder);
  EXPECT_EQ(nested.Position(), glm::vec3(0.0f, 1.0f, 2.0f));  // the template's pose, under the parent
  EXPECT_NE(nested.Child(0), placed.Child(0));
}

TEST_F(SceneFixture, AMissingResourceIsNoneWithAWarning) {
  LogCapture log;
  EXPECT_EQ(engine.GetResources().Load("Nowhere/Thing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere/Thing"));
}

struct Manager : Component {
  // One slot serves all Managers, and OnCreation writes it, so a later creation overwrites the
  // earlier one.
  static inline InstanceSlot<Manager> instance;
  static Manager* Instance() { return instance.Get(); }
  void OnCreation() override { instance.Set(*this); }
};

TEST_F(SceneFixture, TheNewestInstanceWinsAndADestroyedOneReadsEmpty) {
  auto& first = GetScene().CreateObject("first").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &first);
  auto& second = GetScene().CreateObject("second").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &second);
  second.Object().Destroy();
  Step();
  EXPECT_EQ(Manager::Instance(), nullptr);  // the older one does not come back
}

}  // namespace
}  // namespace tumble::test
