// Bullet stays behind the physics layer: no public header of the layer includes it, and nothing outside the
// layer includes Bullet or the layer's own Bullet header, but for the files that time or test Bullet itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tumble::test {
namespace {

namespace fs = std::filesystem;

/// The tree this test was compiled from (tests/physics/ is two folders below it).
fs::path SourceRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }

bool ReachesBullet(const std::string& line) {
  if (line.rfind("#include", 0) != 0) return false;
  return line.find("<bt") != std::string::npos || line.find("<Bullet") != std::string::npos ||
         line.find("<LinearMath/") != std::string::npos || line.find("physics/BulletWorld.h") != std::string::npos;
}

/// Files under `folder` (relative to the root) with a line that reaches Bullet, as paths from the root.
std::vector<std::string> Offenders(const fs::path& folder) {
  std::vector<std::string> found;
  const fs::path root = SourceRoot();
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (ReachesBullet(line)) {
        found.push_back(fs::relative(entry.path(), root).generic_string());
        break;
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(BulletBoundaryTest, OnlyThePhysicsLayerAndItsOwnTestsReachBullet) {
  ASSERT_TRUE(fs::exists(SourceRoot() / "src" / "physics" / "BulletWorld.h")) << SourceRoot();
  std::vector<std::string> outside;
  for (const char* folder : {"src", "tests", "bench"}) {
    for (const std::string& file : Offenders(folder)) {
      const bool physicsSource = file.rfind("src/physics/", 0) == 0 && file.ends_with(".cpp");
      const bool allowed = physicsSource || file == "src/physics/BulletWorld.h" || file.rfind("tests/physics/", 0) == 0 ||
                           file == "bench/PhysicsStepBench.cpp";
      if (!allowed) outside.push_back(file);
    }
  }
  EXPECT_EQ(outside, std::vector<std::string>{}) << "these reach Bullet from outside the physics layer";
}

}  // namespace
}  // namespace tumble::test
