/*
 * Casts rays and spheres and runs overlap checks against small scenes, comparing the answers with
 * distances worked out from the sizes of the boxes and spheres. A test builds its scene through
 * the fixture, or by hand for the compound body, then asks the fixture's `physics` world; several
 * ask before a frame has run, so a collider must be visible to queries as soon as it is made. Hits
 * come back in storage the caller owns, with a bool or a count saying how much of it to read.
 * Frames are stepped where balls must fall and settle, or where destroyed objects must be gone.
 * The first two tests judge the layer rules by where balls end up instead of by a query.
 */
#include "PhysicsFixture.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

constexpr float kTolerance = 1e-3f;  // metres: ray and sweep results are exact up to Bullet's margins

// Adds nothing to the fixture but a suite name. Googletest builds a new fixture for each test, so
// a layer rule switched off in one test does not reach the next.
class QueriesTest : public PhysicsFixture {};

TEST_F(QueriesTest, LayersThatDoNotCollidePassThroughEachOther) {
  // Set as (1, 2) and read back below as (2, 1): the rule has no direction.
  physics.SetLayerCollision(1, 2, false);
  MakeFloor();
  // Layer 1 is cut off from layer 2 alone, so this ball still meets the floor. Falling 1.5 m takes
  // about 0.55 s, which leaves the rest of the 60 steps for settling.
  RigidBody& ghost = MakeBall({0.0f, 2.0f, 0.0f});
  ghost.Object().SetLayer(1);
  // The control: layer 3 keeps its contact with layer 2. The shelf spans x from −5 to 5, so the
  // ball at x = 3 is above it and stops with its centre at 1.1 + 0.5 = 1.6.
  RigidBody& solid = MakeBall({3.0f, 2.0f, 0.0f});
  solid.Object().SetLayer(3);
  SceneObject& shelf = MakeWall({0.0f, 1.0f, 0.0f}, {10.0f, 0.2f, 10.0f}, "Shelf").Object();
  shelf.SetLayer(2);
  Step(60);
  EXPECT_FALSE(physics.LayersCollide(2, 1));
  EXPECT_NEAR(ghost.Object().Position().y, 0.5f, 0.02f) << "fell through the shelf onto the floor";
  EXPECT_NEAR(solid.Object().Position().y, 1.1f + 0.5f, 0.02f) << "rests on the shelf";
}

TEST_F(QueriesTest, TurningLayersOffDropsPairsAlreadyTouching) {
  SceneObject& shelf = MakeWall({0.0f, 1.0f, 0.0f}, {10.0f, 0.2f, 10.0f}, "Shelf").Object();
  shelf.SetLayer(2);
  // Starts exactly at rest height, shelf top 1.1 plus radius 0.5, so a contact exists well before
  // the layers are switched off.
  RigidBody& ball = MakeBall({0.0f, 1.6f, 0.0f});
  ball.Object().SetLayer(1);
  Step(30);
  // Fatal on purpose: without a ball resting on the shelf, the fall below would prove nothing
  // about a pair already in contact.
  ASSERT_NEAR(ball.Object().Position().y, 1.6f, 0.02f);
  physics.SetLayerCollision(1, 2, false);
  Step(30);
  // There is no floor here. Thirty steps of free fall cover about 1.27 m, from 1.6 down to 0.33; a
  // contact kept from before the change would hold the ball at 1.6.
  EXPECT_LT(ball.Object().Position().y, 0.5f);
}

TEST_F(QueriesTest, MasksAndTriggerFilterSkipWhatTheyExclude) {
  // Three thin walls across the x axis: layer 1 at x = 2, a trigger on layer 0 at x = 4, layer 2 at x = 6.
  MakeWall({2.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f}, "One").Object().SetLayer(1);
  // Left on the default layer, which makes it the sole collider that mask bit 0 can find, as this
  // test has no floor.
  MakeWall({4.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f}, "Trigger").SetTrigger(true);
  MakeWall({6.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f}, "Two").Object().SetLayer(2);
  struct Case {
    const char* name;
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* expected;
    float distance;
  };
  // Distances run to the near faces, 0.1 m before the wall centres: 1.9, 3.9 and 5.9. In the last
  // case the mask lets layers 0 and 2 through, but the one collider on layer 0 is the trigger, so
  // the ray must carry on to wall Two.
  const Case cases[] = {
      {"Everything", kAllLayers, QueryTriggers::Collide, "One", 1.9f},
      {"OnlyLayerTwo", 1u << 2, QueryTriggers::Collide, "Two", 5.9f},
      {"DefaultLayerSeesTheTrigger", 1u << 0, QueryTriggers::Collide, "Trigger", 3.9f},
      {"TriggersIgnored", (1u << 0) | (1u << 2), QueryTriggers::Ignore, "Two", 5.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, hit, c.mask, c.triggers));
    EXPECT_EQ(hit.collider->Object().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, kTolerance);

    std::array<Collider*, 4> found{};
    // Spans x from 1.5 to 6.5 and so cuts all three walls, the same ones the 20 m ray crosses.
    // With equal mask and trigger settings the two counts must therefore agree: 3 for Everything,
    // 1 for the other cases. The quaternion is given w first, so this is no rotation.
    const int count = physics.OverlapBox({4.0f, 0.0f, 0.0f}, {2.5f, 0.5f, 0.5f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                         found, c.mask, c.triggers);
    std::array<RaycastHit, 4> hits{};
    const int rayCount = physics.RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, hits, c.mask, c.triggers);
    EXPECT_EQ(count, rayCount) << "overlap and ray see different colliders";
    for (int i = 0; i < count; ++i) {
      // `Layer()` is an index while the mask holds bits, hence the shift before the two are
      // compared.
      const std::uint32_t layer = 1u << found[static_cast<std::size_t>(i)]->Object().Layer();
      EXPECT_NE(layer & c.mask, 0u);
      // Checked in this case alone, because with `Collide` a trigger is a proper result.
      if (c.triggers == QueryTriggers::Ignore) {
        EXPECT_FALSE(found[static_cast<std::size_t>(i)]->IsTrigger());
      }
    }
  }
}

TEST_F(QueriesTest, OverlapWritesAtMostTheBufferEachColliderOnce) {
  // Six unit boxes in a row, all inside the query volumes.
  for (int i = 0; i < 6; ++i) MakeWall({static_cast<float>(i) - 2.5f, 0.0f, 0.0f}, glm::vec3(0.8f));
  struct Case {
    const char* name;
    std::size_t buffer;
    int expected;
  };
  // Six boxes match whatever the buffer size, so the count must be the smaller of 6 and the
  // buffer: 3, 6 and 6.
  for (const Case& c : {Case{"Fewer", 3, 3}, Case{"Exact", 6, 6}, Case{"Roomy", 10, 6}}) {
    SCOPED_TRACE(c.name);
    for (const bool sphere : {true, false}) {
      SCOPED_TRACE(sphere ? "sphere" : "box");
      // One slot longer than the largest buffer, 10, so that the slot just past the span exists in
      // every case and can be inspected.
      std::array<Collider*, 11> storage{};
      storage.fill(nullptr);
      const std::span<Collider*> results(storage.data(), c.buffer);
      // The boxes reach from x = −2.9 to 2.9, inside both the 4 m sphere and the 4 m half length
      // of the box. The tilt is about x, so it leaves that reach along the row unchanged.
      const int count = sphere ? physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 4.0f, results)
                               : physics.OverlapBox({0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f},
                                                    glm::angleAxis(0.3f, glm::vec3(1.0f, 0.0f, 0.0f)), results);
      // Fatal, since the loop below indexes `storage` with this count.
      ASSERT_EQ(count, c.expected);
      for (int i = 0; i < count; ++i) {
        ASSERT_NE(storage[static_cast<std::size_t>(i)], nullptr);
        // Searches the written part alone. A collider reported twice would take the slot of
        // another one while the total still looked right.
        EXPECT_EQ(std::count(storage.begin(), storage.begin() + count, storage[static_cast<std::size_t>(i)]), 1);
      }
      // Holds its null unless the query ignored the span's length. The Fewer case strains this
      // most: three further matches are waiting when the buffer is full.
      EXPECT_EQ(storage[c.buffer], nullptr) << "wrote past the buffer";
    }
  }
}

TEST_F(QueriesTest, OverlapNamesTheChildCollidersOfACompoundBody) {
  SceneObject& cart = GetScene().CreateObject("Cart");
  cart.SetLocalPosition({0.0f, 3.0f, 0.0f});
  // The body sits on the parent, which has no collider, and is added before the wheels: colliders
  // made later on children must still join it.
  RigidBody& body = cart.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  Collider* parts[2] = {};
  for (int i = 0; i < 2; ++i) {
    SceneObject& wheel = GetScene().CreateObject(i == 0 ? "Left" : "Right");
    wheel.SetParent(&cart, false);
    wheel.SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
    parts[i] = &wheel.AddComponent<SphereCollider>();
  }
  std::array<Collider*, 4> found{};
  // The wheels are centred at x = −1 and 1, so a 2 m sphere around the cart takes in both. The
  // order of results is left open, which is why each wheel is looked up with `find`.
  ASSERT_EQ(physics.OverlapSphere({0.0f, 3.0f, 0.0f}, 2.0f, found), 2);
  EXPECT_TRUE(std::find(found.begin(), found.begin() + 2, parts[0]) != found.begin() + 2);
  EXPECT_TRUE(std::find(found.begin(), found.begin() + 2, parts[1]) != found.begin() + 2);
  // Small enough to touch one wheel. A query that named the body as a whole, or its first part,
  // would fail here or in the box query on the other side.
  ASSERT_EQ(physics.OverlapSphere({1.0f, 3.0f, 0.0f}, 0.2f, found), 1);
  EXPECT_EQ(found[0], parts[1]);
  ASSERT_EQ(physics.OverlapBox({-1.0f, 3.0f, 0.0f}, glm::vec3(0.2f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), found), 1);
  EXPECT_EQ(found[0], parts[0]);

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({1.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, hit));
  EXPECT_EQ(hit.collider, parts[1]);
  // The collider is the child that was struck, while the body is the one on the parent; a hit has
  // to carry both.
  EXPECT_EQ(hit.body, &body);
  // The wheel's top is at 3 + 0.5 = 3.5, with the radius left at its default.
  EXPECT_NEAR(hit.distance, 10.0f - 3.5f, kTolerance);
}

TEST_F(QueriesTest, OverlapBoundsFindsBoxesNotShapes) {
  // A static 1 m box at x = 2; a ball of radius 0.5 at x = 5 on layer 3; a trigger at x = 8. A box reaching
  // to x = 5.6 overlaps the ball's box corner but not the ball itself, and is still a find.
  BoxCollider& wall = MakeWall({2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  RigidBody& ball = MakeBall({5.0f, 0.0f, 0.0f});
  ball.SetUseGravity(false);
  ball.Object().SetLayer(3);
  MakeWall({8.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "Trigger").SetTrigger(true);
  struct Case {
    const char* name;
    glm::vec3 low, high;
    std::uint32_t mask;
    QueryTriggers triggers;
    int found;
  };
  // Along x the boxes cover 1.5 to 2.5, 4.5 to 5.5 and 7.5 to 8.5. TheBallsBoxCorner starts 0.4 m
  // from the ball's centre on all three axes, about 0.69 m away and outside the 0.5 m radius, yet
  // holds the box corner at (5.5, 0.5, 0.5). BetweenThem stays 0.1 m clear of its neighbours, more
  // than the 0.05 m allowed below for margins.
  const Case cases[] = {
      {"All", {0.0f, -1.0f, -1.0f}, {9.0f, 1.0f, 1.0f}, kAllLayers, QueryTriggers::Collide, 3},
      {"TriggersIgnored", {0.0f, -1.0f, -1.0f}, {9.0f, 1.0f, 1.0f}, kAllLayers, QueryTriggers::Ignore, 2},
      {"OnlyLayerThree", {0.0f, -1.0f, -1.0f}, {9.0f, 1.0f, 1.0f}, 1u << 3, QueryTriggers::Collide, 1},
      {"TheBallsBoxCorner", {5.4f, 0.4f, 0.4f}, {5.6f, 0.6f, 0.6f}, kAllLayers, QueryTriggers::Collide, 1},
      {"BetweenThem", {2.6f, -1.0f, -1.0f}, {4.4f, 1.0f, 1.0f}, kAllLayers, QueryTriggers::Collide, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<BoundsHit, 4> found{};
    ASSERT_EQ(physics.OverlapBounds(c.low, c.high, found, c.mask, c.triggers), c.found);
    for (int i = 0; i < c.found; ++i) {
      const BoundsHit& hit = found[static_cast<std::size_t>(i)];
      // A result names its owner in one of two ways: a ball with a rigid body comes back through
      // `body`, a static collider through `collider`, with the other pointer null. Code reading
      // `collider` must allow for that null.
      EXPECT_TRUE(hit.body == &ball || hit.collider != nullptr);
      if (hit.body == &ball) {
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_NEAR(hit.low.x, 4.5f, 0.05f);  // the box, with Bullet's small contact margin
        EXPECT_NEAR(hit.high.x, 5.5f, 0.05f);
      } else if (hit.collider == &wall) {
        EXPECT_EQ(hit.body, nullptr);
        EXPECT_NEAR(hit.high.x, 2.5f, 0.05f);
      }
    }
  }
  std::array<BoundsHit, 2> small{};
  // Three boxes match but there is room for two.
  EXPECT_EQ(physics.OverlapBounds({0.0f, -1.0f, -1.0f}, {9.0f, 1.0f, 1.0f}, small), 2) << "at most the buffer";
  // With low above high on each axis the query returns nothing; the corners are not swapped into
  // order.
  EXPECT_EQ(physics.OverlapBounds({1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, small), 0) << "an inside-out box";
}

TEST_F(QueriesTest, RaycastFindsTheClosestHit) {
  // Boxes of 1 m at x = 5, 8, 11; the ray starts at the origin along +x.
  BoxCollider& nearest = MakeWall({5.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "Near");
  MakeWall({8.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "Middle");
  MakeWall({11.0f, 0.0f, 0.0f}, glm::vec3(1.0f), "Far");
  RaycastHit hit;
  // The direction is 2 long on purpose. The expected distance is still 4.5 m, so it is measured in
  // metres and not in multiples of the direction. The height of 0.2 keeps the hit point off the
  // box's centre line, so a point copied from the box would be caught.
  ASSERT_TRUE(physics.Raycast({0.0f, 0.2f, 0.0f}, {2.0f, 0.0f, 0.0f}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &nearest);
  EXPECT_EQ(hit.body, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, kTolerance);
  EXPECT_NEAR(glm::distance(hit.point, glm::vec3(4.5f, 0.2f, 0.0f)), 0.0f, kTolerance);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1.0f, 0.0f, 0.0f)), 0.0f, kTolerance);
  // The near face is at 4.5, a tenth of a metre beyond this reach.
  EXPECT_FALSE(physics.Raycast({0.0f, 0.2f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.4f, hit)) << "beyond maxDistance";
  EXPECT_FALSE(physics.Raycast({0.0f, 0.2f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 50.0f, hit));
}

TEST_F(QueriesTest, RaycastAllSortsNearestFirstAndStopsAtTheBuffer) {
  // Created far to near, so Bullet's own order is unlikely to be the sorted one.
  const float centres[] = {17.0f, 14.0f, 11.0f, 8.0f, 5.0f};
  for (const float x : centres) MakeWall({x, 0.0f, 0.0f}, glm::vec3(1.0f), "Box");
  // Fewer slots than boxes, exactly enough, and more than enough. With two slots the result must
  // be the two nearest boxes, at 4.5 and 7.5, and not the first two that happen to be found.
  for (const std::size_t size : {std::size_t{2}, std::size_t{5}, std::size_t{8}}) {
    SCOPED_TRACE(size);
    std::array<RaycastHit, 8> storage{};
    const int count = physics.RaycastAll({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 50.0f,
                                         std::span<RaycastHit>(storage.data(), size));
    ASSERT_EQ(count, static_cast<int>(std::min<std::size_t>(size, 5)));
    for (int i = 0; i < count; ++i) {
      const RaycastHit& hit = storage[static_cast<std::size_t>(i)];
      EXPECT_NEAR(hit.distance, 4.5f + 3.0f * static_cast<float>(i), kTolerance);
      // The ray starts at the origin along x, so the x of the point and the distance are the same
      // number.
      EXPECT_NEAR(hit.point.x, hit.distance, kTolerance);
      EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1.0f, 0.0f, 0.0f)), 0.0f, kTolerance);
      // Ties the collider to its distance: sorting distances apart from their colliders would pass
      // the checks above and fail here.
      EXPECT_NEAR(hit.collider->Object().Position().x, 5.0f + 3.0f * static_cast<float>(i), kTolerance);
    }
  }
}

TEST_F(QueriesTest, SphereCastStopsARadiusShortOfTheSurface) {
  BoxCollider& wall = MakeWall({6.0f, 0.0f, 0.0f}, {1.0f, 4.0f, 4.0f});
  constexpr float kRadius = 0.5f;
  RaycastHit hit;
  ASSERT_TRUE(physics.SphereCast({0.0f, 0.0f, 0.0f}, kRadius, {1.0f, 0.0f, 0.0f}, 20.0f, hit));
  EXPECT_EQ(hit.collider, &wall);
  // The distance is how far the sphere's centre travels, 5.0, while the point lies on the wall's
  // face at 5.5.
  EXPECT_NEAR(hit.distance, 5.5f - kRadius, 0.01f);  // sweeps stop a convex margin early at most
  EXPECT_NEAR(hit.point.x, 5.5f, 0.01f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1.0f, 0.0f, 0.0f)), 0.0f, kTolerance);
  // A ray along a line that misses still hits when the sphere grazes the wall.
  EXPECT_TRUE(physics.SphereCast({0.0f, 2.3f, 0.0f}, kRadius, {1.0f, 0.0f, 0.0f}, 20.0f, hit));
  // The wall ends at y = 2, so a line at 2.3 passes 0.3 m above it, while the 0.5 m sphere reaches
  // down to 1.8.
  EXPECT_FALSE(physics.Raycast({0.0f, 2.3f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, hit));
}

TEST_F(QueriesTest, ASphereCastMeetsABoxFaceEdgeOrTouchAsBulletDoes) {
  // A block 2 m wide, its top at y = 1, turned 30 degrees about y (the face sweep works in the box's frame).
  BoxCollider& block = MakeWall({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, "Block");
  block.Object().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  constexpr float kRadius = 0.05f;
  const glm::vec3 down(0.0f, -1.0f, 0.0f);
  // Read back from the object, so the starts, directions and normals below are laid out in the
  // block's own frame.
  const glm::quat turn = block.Object().Rotation();
  struct Case {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    bool hits;
    float distance;  // metres along the cast
    glm::vec3 normal;
  };
  // OntoTheTop drops from 1.5 until the centre is at 1.05, a distance of 0.45. OntoATurnedSide
  // starts 3 m out from the centre, 2 m from the face, and so travels 1.95.
  const Case cases[] = {
      {"OntoTheTop", {0.3f, 1.5f, -0.2f}, down, true, 0.5f - kRadius, {0.0f, 1.0f, 0.0f}},
      {"OntoATurnedSide", glm::vec3(0.0f, 0.5f, 0.0f) + turn * glm::vec3(0.0f, 0.0f, 3.0f), turn * glm::vec3(0.0f, 0.0f, -1.0f),
       true, 2.0f - kRadius, turn * glm::vec3(0.0f, 0.0f, 1.0f)},
      // Within Bullet's touch gap of a millimetre: a hit at once.
      {"StartingAHairAbove", {0.3f, 1.0f + kRadius + 0.0005f, -0.2f}, down, true, 0.0f, {0.0f, 1.0f, 0.0f}},
      {"MovingAwayWhileTouching", {0.3f, 1.0f + kRadius, -0.2f}, {0.0f, 1.0f, 0.0f}, false, 0.0f, {}},
      {"FallingShort", {0.3f, 1.5f, -0.2f}, down, false, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // FallingShort reuses the cast of OntoTheTop but ends at 0.3 m, before the 0.45 m needed to
    // touch.
    const float reach = std::string(c.name) == "FallingShort" ? 0.3f : 4.0f;
    ASSERT_EQ(physics.SphereCast(c.origin, kRadius, c.direction, reach, hit), c.hits);
    if (!c.hits) continue;
    EXPECT_EQ(hit.collider, &block);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
    // The point lies on the face, under the sphere's centre where it stopped.
    const glm::vec3 centre = c.origin + glm::normalize(c.direction) * hit.distance;
    // Steps back from the stopped centre by one radius against the normal, which is where the
    // sphere touches a flat face.
    EXPECT_NEAR(glm::distance(hit.point, centre - c.normal * kRadius), 0.0f, 2e-3f);
  }
  // Past the top's edge the cast meets the rounded edge (Bullet's own test): later than the face would.
  const glm::vec3 edge = turn * glm::vec3(1.0f + 0.5f * kRadius, 0.0f, 0.0f) + glm::vec3(0.0f, 1.5f, 0.0f);
  RaycastHit hit;
  ASSERT_TRUE(physics.SphereCast(edge, kRadius, down, 4.0f, hit));
  // The line runs 0.025 m outside the edge, half a radius. Against a sharp edge the centre would
  // stop √(0.05² − 0.025²) ≈ 0.043 above the top, at a distance of about 0.457: later than the
  // flat face's 0.45, sooner than 0.5, where the centre is level with the top.
  EXPECT_GT(hit.distance, 0.5f - kRadius);
  EXPECT_LT(hit.distance, 0.5f);
}

// A sweep that looks only at layers without bodies walks the static colliders alone: it must still see each
// change to them, and a body that comes onto one of its layers.
TEST_F(QueriesTest, ASphereCastOnStaticLayersSeesTheWorldAsItIsNow) {
  MakeFloor();
  BoxCollider& shelf = MakeWall({0.0f, 1.0f, 0.0f}, {1.0f, 0.2f, 1.0f}, "Shelf");
  shelf.Object().SetLayer(2);
  // A moving body that exists but lies outside the mask used below, so the casts start out with
  // static colliders as their sole candidates.
  MakeBall({5.0f, 3.0f, 0.0f}).Object().SetLayer(1);
  Step();
  constexpr std::uint32_t kLooked = (1u << 0) | (1u << 2);
  // Returns a value, so it cannot use the ASSERT macros, which need a void function. On a miss the
  // failure is recorded and the height returned means nothing.
  const auto heightUnder = [this](float x) {
    RaycastHit hit;
    EXPECT_TRUE(physics.SphereCast({x, 5.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 10.0f, hit, kLooked));
    return hit.point.y;
  };
  // The sphere covers x from 0.7 to 0.9 and the shelf ends at 0.5, so it falls to the floor.
  EXPECT_NEAR(heightUnder(0.8f), 0.0f, kTolerance) << "beside the shelf";
  // Now the shelf reaches x = 1. No frame runs before the next cast, so the resize must show at
  // once.
  shelf.SetSize({2.0f, 0.2f, 2.0f});
  EXPECT_NEAR(heightUnder(0.8f), 1.1f, kTolerance) << "the grown shelf";

  RigidBody& crate = MakeCrate({0.8f, 3.0f, 0.0f});
  crate.Object().SetLayer(2);
  // The crate's top is at 3 + 0.5, above the shelf. It too was made and moved to its layer without
  // a step in between.
  EXPECT_NEAR(heightUnder(0.8f), 3.5f, kTolerance) << "a body on a looked-at layer";
  crate.Object().Destroy();
  shelf.Destroy();
  // Removals are looked at after a step, unlike the additions and the resize.
  Step();
  EXPECT_NEAR(heightUnder(0.8f), 0.0f, kTolerance) << "both gone";
  MakeWall({0.8f, 2.0f, 0.0f}, {1.0f, 0.2f, 1.0f}, "Late");
  EXPECT_NEAR(heightUnder(0.8f), 2.1f, kTolerance) << "a static collider added since";
}

TEST_F(QueriesTest, ASphereCastFindsTheNearestOfFewOrManyStaticColliders) {
  // A few static colliders are tested one by one, many through their tree: the same answers either way.
  MakeFloor(100.0f);
  const auto heightUnder = [this](float x) {
    RaycastHit hit;
    EXPECT_TRUE(physics.SphereCast({x, 9.0f, 0.0f}, 0.1f, {0.0f, -1.0f, 0.0f}, 20.0f, hit, 1u << 0));
    return hit.point.y;
  };
  // Heights cycle from 0.5 to 2.0, so neighbours differ and an answer taken from the wrong step
  // shows up.
  const auto stepHeight = [](int i) { return 0.5f + 0.25f * static_cast<float>(i % 7); };
  for (int count : {6, 40}) {
    SCOPED_TRACE(count);
    std::vector<SceneObject*> steps;
    for (int i = 0; i < count; ++i) {
      const float top = stepHeight(i);
      steps.push_back(&MakeWall({static_cast<float>(i) * 2.0f, top * 0.5f, 0.0f}, {1.0f, top, 1.0f}, "Step").Object());
    }
    for (int i = 0; i < count; ++i) {
      EXPECT_NEAR(heightUnder(static_cast<float>(i) * 2.0f), stepHeight(i), kTolerance) << "step " << i;
      // Steps are 1 m wide at 2 m spacing. The middle of a gap is 0.5 m from either side, more
      // than the cast's 0.1 m radius.
      EXPECT_NEAR(heightUnder(static_cast<float>(i) * 2.0f + 1.0f), 0.0f, kTolerance) << "between steps " << i;
    }
    for (SceneObject* step : steps) step->Destroy();
    // Clears the steps before the next round, which puts its own at the same places.
    Step();
  }
}

}  // namespace
}  // namespace tumble::test
