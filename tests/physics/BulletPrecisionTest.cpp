// Our compile flags and the installed Bullet must agree on the scalar type, or every Bullet object is laid
// out differently on each side of the library boundary and the world silently reads garbage.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>

namespace tumble::test {
namespace {

TEST(BulletPrecisionTest, ScalarIsSinglePrecision) {
  EXPECT_EQ(sizeof(btScalar), 4u) << "Debian's libbullet-dev is single precision; building with "
                                     "BT_USE_DOUBLE_PRECISION would not match the library";
}

TEST(BulletPrecisionTest, LibraryReadsOurObjectsWithTheSameScalarSize) {
  // getBoundingSphere is compiled into the library: it takes the shape's box (a unit sphere spans
  // [−1, 1]³), so it must answer centre 0 and radius half the box diagonal, √3. A library built with the
  // other scalar size would read the radius and the vectors at the wrong offsets.
  btSphereShape sphere(1.0f);
  btVector3 centre(7.0f, 7.0f, 7.0f);
  btScalar radius = 0.0f;
  const btCollisionShape& shape = sphere;
  shape.getBoundingSphere(centre, radius);
  EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-5f) << "Bullet and this build disagree on BT_USE_DOUBLE_PRECISION";
  EXPECT_NEAR(centre.length(), 0.0f, 1e-6f) << "Bullet and this build disagree on BT_USE_DOUBLE_PRECISION";
}

}  // namespace
}  // namespace tumble::test
