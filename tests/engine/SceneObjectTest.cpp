/*
 * Checks scene objects through their public calls: world poses built from parent chains,
 * reparenting, lookups by name, tag and component type, and what remains after destruction. The
 * tests use SceneFixture directly, so each one starts with its own engine and an empty journal.
 * Many poses are read between changes, since a read leaves cached values that a later change
 * higher up has to make stale. Destruction takes two stages: Destroy hides the object's components
 * from lookups at once, and the frame run by Step frees the object and empties the handles.
 */
#include "SceneFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace tumble::test {
namespace {

constexpr float kTolerance = 1e-5f;

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST_F(SceneFixture, WorldPoseComposesParentsInTheLeftHandedWorld) {
  struct Case {
    const char* name;
    glm::vec3 parentPosition;
    glm::quat parentRotation;
    glm::vec3 parentScale;
    glm::vec3 childLocal;
    glm::vec3 expectedWorld;
    glm::vec3 expectedChildForward;
  };
  // In the last row the child's (0, 1, 1) is scaled to (0, 2, 2), turned half round to (0, 2, -2),
  // then moved by (1, 0, 0) to (1, 2, -2). Moving before turning would give (-1, 2, -2).
  const Case cases[] = {
      {"identity", {0, 0, 0}, Yaw(0), {1, 1, 1}, {1, 2, 3}, {1, 2, 3}, {0, 0, 1}},
      {"translated", {5, 0, -2}, Yaw(0), {1, 1, 1}, {1, 0, 0}, {6, 0, -2}, {0, 0, 1}},
      // A positive yaw turns forward (+z) toward the right (+x): clockwise seen from above.
      {"yaw 90", {0, 0, 0}, Yaw(90), {1, 1, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
      {"yaw -90", {0, 0, 0}, Yaw(-90), {1, 1, 1}, {0, 0, 1}, {-1, 0, 0}, {-1, 0, 0}},
      {"scaled then turned", {1, 0, 0}, Yaw(180), {2, 2, 2}, {0, 1, 1}, {1, 2, -2}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& parent = GetScene().CreateObject("parent");
    parent.SetLocalPose(c.parentPosition, c.parentRotation);
    parent.SetLocalScale(c.parentScale);
    SceneObject& child = GetScene().CreateObject("child", &parent);
    child.SetLocalPosition(c.childLocal);
    ExpectNear(child.Position(), c.expectedWorld);
    // Forward has unit length even under a parent scaled by 2, so the scale takes no part in it.
    ExpectNear(child.Forward(), c.expectedChildForward);
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), c.childLocal);
  }
}

TEST_F(SceneFixture, MovingAParentMovesCachedChildren) {
  SceneObject& parent = GetScene().CreateObject("parent");
  SceneObject& child = GetScene().CreateObject("child", &parent);
  SceneObject& grandchild = GetScene().CreateObject("grandchild", &child);
  grandchild.SetLocalPosition({0, 0, 1});
  ExpectNear(grandchild.Position(), {0, 0, 1});  // caches the world matrices
  ExpectNear(child.InverseTransformPoint({0, 0, 1}), {0, 0, 1});  // and the inverse of one
  parent.SetLocalPosition({0, 3, 0});
  child.SetLocalRotation(Yaw(90));
  // The grandchild's (0, 0, 1) is turned by the child to (1, 0, 0) and lifted by the parent to (1,
  // 3, 0). Both ancestors changed after the matrices were cached, so an old cache would still give
  // (0, 0, 1).
  ExpectNear(grandchild.Position(), {1, 3, 0});
  ExpectNear(child.InverseTransformPoint({1, 3, 0}), {0, 0, 1});
  grandchild.SetPosition({0, 0, 0});
  // Setting a world position is turned into a local one: the world origin lies 3 below the child,
  // and the child's yaw leaves the y axis alone.
  ExpectNear(grandchild.LocalPosition(), {0, -3, 0});
  parent.SetLocalScale({2, 2, 2});
  // Undone from the outside in: less the child's position this is (0, 0, 2), halved (0, 0, 1), and
  // turned back by 90 degrees (-1, 0, 0).
  ExpectNear(child.InverseTransformPoint({0, 3, 2}), {-1, 0, 0});
  child.SetLocalScale({1, 3, 1});
  ExpectNear(grandchild.LossyScale(), {2, 6, 2});
  parent.SetLocalScale({1, 1, 1});
  ExpectNear(grandchild.LossyScale(), {1, 3, 1});
}

TEST_F(SceneFixture, AWorldPoseReadAPieceAtATimeMatchesTheWholeMatrixAndFollowsItsParent) {
  // Two copies moved alike: one read a piece at a time, the other as a whole matrix first. Bit for bit alike,
  // since a game's trajectories depend on every bit.
  const auto build = [this](const char* name) -> SceneObject& {
    SceneObject& parent = GetScene().CreateObject(name);
    // Rotation about a slanted axis with uneven scale makes most matrix entries rounded products,
    // so that a different order of arithmetic is likely to show.
    parent.SetLocalPose({0.3f, -1.7f, 2.9f}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
    parent.SetLocalScale({1.1f, 0.9f, 1.3f});
    SceneObject& child = GetScene().CreateObject("child", &parent);
    child.SetLocalPose({1.3f, 0.2f, -0.6f}, glm::angleAxis(-1.1f, glm::normalize(glm::vec3(3, -1, 2))));
    return child;
  };
  SceneObject& pieces = build("pieces");
  SceneObject& whole = build("whole");
  const auto expectAlike = [&] {
    const glm::mat4 matrix = whole.LocalToWorld();
    EXPECT_EQ(pieces.Rotation(), whole.Rotation());
    EXPECT_EQ(pieces.Position(), glm::vec3(matrix[3]));
    EXPECT_EQ(pieces.LocalToWorld(), matrix);
    EXPECT_EQ(pieces.LossyScale(), whole.LossyScale());
  };
  expectAlike();
  const auto moveParents = [&](const glm::vec3& position, const glm::quat& rotation) {
    pieces.Parent()->SetLocalPose(position, rotation);
    whole.Parent()->SetLocalPose(position, rotation);
  };
  // Read only the rotation since the last move: the next move of the parent must still reach the child.
  moveParents({4.0f, 0.5f, -2.0f}, Yaw(33.0f));
  (void)pieces.Rotation();
  // The child is now part fresh and part stale. If a move passed over children it took to be stale
  // already, the rotation just read would keep the parent's yaw of 33 degrees.
  moveParents({-1.0f, 2.5f, 7.0f}, Yaw(-71.0f));
  expectAlike();
  // Only the position this time.
  moveParents({2.0f, 0.0f, 1.0f}, Yaw(12.0f));
  (void)pieces.Position();
  moveParents({0.1f, 0.2f, 0.3f}, Yaw(140.0f));
  expectAlike();
  // Only the scale, and then the parents grow.
  moveParents({3.0f, 1.0f, -1.0f}, Yaw(-20.0f));
  (void)pieces.LossyScale();
  pieces.Parent()->SetLocalScale({0.5f, 1.7f, 2.1f});
  whole.Parent()->SetLocalScale({0.5f, 1.7f, 2.1f});
  expectAlike();
}

TEST_F(SceneFixture, AWorldScaleKeptThroughMovesFollowsANewScaleOrParentAbove) {
  SceneObject& top = GetScene().CreateObject("top");
  SceneObject& middle = GetScene().CreateObject("middle", &top);
  SceneObject& leaf = GetScene().CreateObject("leaf", &middle);
  top.SetLocalScale({2, 2, 2});
  middle.SetLocalScale({1, 3, 1});
  // Multiplied axis by axis down the chain: (2, 2, 2) times (1, 3, 1), with the leaf's own scale
  // left at 1.
  ExpectNear(leaf.LossyScale(), {2, 6, 2});
  // Moves and turns leave the scale as it is, read or not in between.
  top.SetLocalPose({1, 2, 3}, Yaw(40));
  (void)leaf.Position();
  middle.SetLocalRotation(Yaw(-15));
  ExpectNear(leaf.LossyScale(), {2, 6, 2});
  // A new scale two levels up reaches a scale read since the last move.
  top.SetLocalScale({0.5f, 1, 4});
  // (0.5, 1, 4) times (1, 3, 1). The yaw of -15 degrees on the middle object does not mix the
  // axes, since rotation takes no part in this product.
  ExpectNear(leaf.LossyScale(), {0.5f, 3, 4});
  // Only the middle one read since: the leaf's, still waiting to be made, follows too.
  top.SetLocalScale({1, 1, 1});
  ExpectNear(middle.LossyScale(), {1, 3, 1});
  top.SetLocalScale({3, 1, 1});
  ExpectNear(leaf.LossyScale(), {3, 3, 1});
  // A new parent, keeping the local scale.
  SceneObject& other = GetScene().CreateObject("other");
  other.SetLocalScale({1, 1, 5});
  middle.SetParent(&other, false);
  ExpectNear(middle.LossyScale(), {1, 3, 5});
  ExpectNear(leaf.LossyScale(), {1, 3, 5});
}

TEST_F(SceneFixture, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  SceneObject& turned = GetScene().CreateObject("turned");
  turned.SetLocalPose({10, 0, 0}, Yaw(90));
  SceneObject& keep = GetScene().CreateObject("keep");
  keep.SetLocalPosition({1, 1, 1});
  SceneObject& local = GetScene().CreateObject("local");
  local.SetLocalPosition({1, 1, 1});
  keep.SetParent(&turned, true);
  local.SetParent(&turned, false);
  // The world point stays, so the local one has to change: 10 back along x and then turned by -90
  // degrees gives (-1, 1, -9).
  ExpectNear(keep.Position(), {1, 1, 1});
  ExpectNear(keep.Forward(), {0, 0, 1});
  ExpectNear(local.LocalPosition(), {1, 1, 1});
  // The local (1, 1, 1) turned by 90 degrees is (1, 1, -1), and the parent adds 10 to x.
  ExpectNear(local.Position(), {11, 1, -1});
  // Children line up in the order they were attached, and an index past the end gives null.
  EXPECT_EQ(turned.Child(0), &keep);
  EXPECT_EQ(turned.Child(1), &local);
  EXPECT_EQ(turned.Child(2), nullptr);
}

TEST_F(SceneFixture, ReparentingUnderADescendantIsRefused) {
  SceneObject& root = GetScene().CreateObject("root");
  SceneObject& child = GetScene().CreateObject("child", &root);
  LogCapture log;
  // Would close a loop in the tree, in which a walk up the parents has no end. The call leaves the
  // old parent, none here, and logs one error.
  root.SetParent(&child);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SceneFixture, ChildrenKeepOrderAndAreFoundByNamePathOrIndex) {
  SceneObject& rig = GetScene().CreateObject("rig");
  SceneObject& first = GetScene().CreateObject("behaviour", &rig);
  SceneObject& second = GetScene().CreateObject("puppet", &rig);
  SceneObject& third = GetScene().CreateObject("character", &rig);
  SceneObject& muscle = GetScene().CreateObject("pelvis", &second);
  EXPECT_EQ(rig.Child(0), &first);
  EXPECT_EQ(rig.Child(1), &second);
  EXPECT_EQ(third.SiblingIndex(), 2u);
  EXPECT_EQ(rig.FindChild("puppet/pelvis"), &muscle);
  EXPECT_EQ(rig.FindChild("pelvis"), nullptr);  // direct children only
  EXPECT_EQ(GetScene().FindObject("rig/puppet/pelvis"), &muscle);
  // Unlike FindChild, the scene finds a bare name at depth, not just among the roots.
  EXPECT_EQ(GetScene().FindObject("pelvis"), &muscle);
  second.SetActive(false);
  // Hidden by its parent: the object keeps its own active flag, but the state that counts for
  // lookups combines it with those above.
  EXPECT_EQ(GetScene().FindObject("pelvis"), nullptr);
  EXPECT_FALSE(muscle.ActiveInHierarchy());
  EXPECT_TRUE(muscle.ActiveSelf());
}

TEST_F(SceneFixture, LayersOutsideTheRangeAreRefused) {
  SceneObject& object = GetScene().CreateObject("o");
  object.SetLayer(31);
  LogCapture log;
  // 31 is the highest layer taken. A refused value is not clamped: the layer stays as it was.
  object.SetLayer(32);
  object.SetLayer(-1);
  EXPECT_EQ(object.Layer(), 31);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Empty types that differ in ancestry alone. Derived must be found when Base is asked for, and
// Other is attached to nothing, so lookups for it have to fail.
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

TEST_F(SceneFixture, ComponentLookupsFindSubclassesDepthFirst) {
  SceneObject& root = GetScene().CreateObject("root");
  SceneObject& left = GetScene().CreateObject("left", &root);
  SceneObject& leftLeaf = GetScene().CreateObject("leftLeaf", &left);
  SceneObject& right = GetScene().CreateObject("right", &root);
  auto& deep = leftLeaf.AddComponent<Derived>();
  auto& shallow = right.AddComponent<Base>();
  EXPECT_EQ(root.GetComponent<Base>(), nullptr);
  EXPECT_EQ(leftLeaf.GetComponent<Base>(), &deep);
  EXPECT_EQ(root.GetComponentInChildren<Base>(), &deep);  // depth-first: left subtree before right
  // The walk upward begins at the object itself.
  EXPECT_EQ(leftLeaf.GetComponentInParent<Derived>(), &deep);
  EXPECT_EQ(root.GetComponentInChildren<Other>(), nullptr);

  std::vector<Base*> all;
  root.GetComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<Base*>{&deep, &shallow}));
  left.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Base>(), &shallow);
  EXPECT_EQ(root.GetComponentInChildren<Base>(true), &deep);
  // The vector still holds two entries from the first call; one is left afterwards, so the results
  // replace old contents.
  root.GetComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<Base*>{&shallow}));
  EXPECT_EQ(GetScene().FindComponent<Base>(), &shallow);
}

TEST_F(SceneFixture, SceneLookupsSpanEveryRootAndSeeInactiveObjectsOnRequest) {
  SceneObject& hidden = GetScene().CreateObject("hidden");
  SceneObject& hiddenChild = GetScene().CreateObject("hiddenChild", &hidden);
  SceneObject& shown = GetScene().CreateObject("shown");
  SceneObject& shownChild = GetScene().CreateObject("shownChild", &shown);
  auto& inHidden = hiddenChild.AddComponent<Derived>();
  auto& onShown = shown.AddComponent<Base>();
  auto& inShown = shownChild.AddComponent<Derived>();
  hidden.SetActive(false);

  EXPECT_EQ(GetScene().FindComponent<Derived>(), &inShown);
  EXPECT_EQ(GetScene().FindComponent<Derived>(true), &inHidden) << "roots in order, the inactive one first";
  EXPECT_EQ(GetScene().FindComponent<Other>(true), nullptr);

  std::vector<Base*> found{&onShown};  // stale contents are cleared
  GetScene().FindComponents(found);
  EXPECT_EQ(found, (std::vector<Base*>{&onShown, &inShown}));
  GetScene().FindComponents(found, true);
  EXPECT_EQ(found, (std::vector<Base*>{&inHidden, &onShown, &inShown})) << "every root, not only the last";
  inShown.Destroy();
  GetScene().FindComponents(found, true);
  EXPECT_EQ(found, (std::vector<Base*>{&inHidden, &onShown})) << "a component being destroyed is not found";
}

TEST_F(SceneFixture, HandlesReadEmptyAfterTheFrameOfDestruction) {
  SceneObject& object = GetScene().CreateObject("o");
  auto& derived = object.AddComponent<Derived>();
  const Ref<SceneObject> objectRef(object);
  const Ref<Derived> derivedRef(derived);
  // Handles convert toward a base class, from another handle or from the component itself, and
  // still track the same component.
  const Ref<Base> baseRef(derivedRef);
  const Ref<Component> componentRef(derived);
  object.Destroy();
  EXPECT_TRUE(object.IsDestroying());
  EXPECT_EQ(objectRef.Get(), &object);  // still there until the frame ends
  EXPECT_EQ(object.GetComponent<Derived>(), nullptr);
  // Frees the object, so the plain reference to it may not be used from here on; the handles are
  // the way to ask.
  Step();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(derivedRef);
  EXPECT_FALSE(baseRef);
  EXPECT_FALSE(componentRef);
  // A new object reusing the freed slot does not answer for the old handle.
  SceneObject& next = GetScene().CreateObject("next");
  EXPECT_EQ(objectRef.Get(), nullptr);
  EXPECT_EQ(Ref<SceneObject>(next).Get(), &next);
  EXPECT_EQ(GetScene().ObjectCount(), 1u);
}

TEST_F(SceneFixture, ObjectsFreedAnywhereInTheSceneLeaveTheOthersAlive) {
  // Freed objects leave the scene's list by taking its last one's place; one moved so is freed later.
  std::vector<Ref<SceneObject>> refs;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) refs.emplace_back(GetScene().CreateObject(name));
  const auto destroy = [&](std::initializer_list<int> which) {
    for (int i : which) refs[static_cast<std::size_t>(i)]->Destroy();
    Step();
  };
  // Freed in the order given, g takes the place of a, f that of c, and e that of g, which by then
  // is at the front. The list is left as e, b, f, d.
  destroy({0, 2, 6});  // the first, one between and the last
  destroy({5, 4});     // the two moved into their places
  for (std::size_t i = 0; i < refs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<bool>(refs[i]), i == 1 || i == 3);
  }
  EXPECT_EQ(GetScene().ObjectCount(), 2u);
  destroy({3, 1});
  EXPECT_FALSE(refs[1]);
  EXPECT_EQ(GetScene().ObjectCount(), 0u);
}

TEST_F(SceneFixture, TagsAreFoundOnActiveObjects) {
  SceneObject& a = GetScene().CreateObject("a");
  SceneObject& b = GetScene().CreateObject("b", &a);
  SceneObject& c = GetScene().CreateObject("c");
  b.SetTag("Chick");
  c.SetTag("Chick");
  std::vector<SceneObject*> found;
  GetScene().FindAllWithTag("Chick", found);
  // The order is that of the tree: b under the first root, then the second root.
  EXPECT_EQ(found, (std::vector<SceneObject*>{&b, &c}));
  EXPECT_EQ(GetScene().FindWithTag("Chick"), &b);
  a.SetActive(false);
  // b has its own flag set, but its inactive parent hides it from the search.
  EXPECT_EQ(GetScene().FindWithTag("Chick"), &c);
}

}  // namespace
}  // namespace tumble::test
