// The layer order, checked on the include lines themselves: each folder of src/ includes only itself and
// the layers it builds on, its CMake target links only those, and Bullet stays inside src/physics. The
// order is README.md's "Where things are": engine at the bottom; physics and animation on engine, side by
// side; puppet on engine, physics and animation; render, tween, sdk and audio on engine; widgets on render; game
// on all of those; content on game and below; app on content and below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace tumble::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = TUMBLE_SOURCE_DIR;

struct Layer {
  std::string name;
  std::vector<std::string> below;  // the layers it may include besides itself
};

void PrintTo(const Layer& layer, std::ostream* out) { *out << layer.name; }

const std::vector<Layer>& Layers() {
  static const std::vector<Layer> layers = [] {
    const std::vector<std::string> underGame{"engine", "physics", "animation", "puppet", "render",
                                             "tween",  "sdk",     "audio",     "widgets"};
    std::vector<std::string> underContent = underGame;
    underContent.push_back("game");
    std::vector<std::string> underApp = underContent;
    underApp.push_back("content");
    return std::vector<Layer>{
        {"engine", {}},
        {"physics", {"engine"}},
        {"animation", {"engine"}},
        {"puppet", {"engine", "physics", "animation"}},
        {"render", {"engine"}},
        {"tween", {"engine"}},
        {"sdk", {"engine"}},
        {"audio", {"engine"}},
        {"widgets", {"engine", "render"}},
        {"game", underGame},
        {"content", underContent},
        {"app", underApp},
    };
  }();
  return layers;
}

const Layer* FindLayer(std::string_view name) {
  for (const Layer& layer : Layers()) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

/// "widgets builds on engine, render", for failure messages.
std::string RuleOf(const Layer& layer) {
  if (layer.below.empty()) return layer.name + " is the bottom layer: it builds on no other";
  std::string rule = layer.name + " builds only on ";
  for (std::size_t i = 0; i < layer.below.size(); ++i) rule += (i == 0 ? "" : ", ") + layer.below[i];
  return rule;
}

bool MayInclude(const Layer& layer, std::string_view other) {
  return other == layer.name || std::find(layer.below.begin(), layer.below.end(), other) != layer.below.end();
}

struct Include {
  int line = 0;
  std::string target;  // as written between the quotes or brackets
  bool angled = false;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch match;
    if (std::regex_search(text, match, pattern)) found.push_back({line, match[2].str(), match[1].str() == "<"});
  }
  return found;
}

/// Sources under `folder`, in a stable order.
std::vector<fs::path> SourcesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string FirstComponent(std::string_view path) { return std::string(path.substr(0, path.find('/'))); }

std::string Where(const fs::path& file, int line) {
  return fs::relative(file, kSourceDir).generic_string() + ":" + std::to_string(line);
}

bool IsBulletHeader(const Include& include) {
  const std::string folder = FirstComponent(include.target);
  if (folder == "BulletCollision" || folder == "BulletDynamics" || folder == "BulletSoftBody" ||
      folder == "LinearMath" || folder == "bullet" || folder.starts_with("Bullet3")) {
    return true;
  }
  // Bullet's own headers at the top of its include folder: btBulletDynamicsCommon.h and the like.
  return include.target.find('/') == std::string::npos && include.target.size() > 2 &&
         include.target.starts_with("bt") && std::isupper(static_cast<unsigned char>(include.target[2])) != 0;
}

bool InsidePhysics(const fs::path& file) {
  return fs::relative(file, kSourceDir / "src" / "physics").native().rfind("..", 0) != 0;
}

/// Outside src/physics, only these talk to Bullet on purpose: the Bullet-only benchmark, and the physics
/// tests that look inside the layer.
bool MayReachBullet(const fs::path& file) {
  const std::string path = fs::relative(file, kSourceDir).generic_string();
  return InsidePhysics(file) || path == "bench/PhysicsStepBench.cpp" || path.starts_with("tests/physics/");
}

/// Where a quoted include of `file` lands: a layer's header, else beside the file, else under tests/.
std::optional<fs::path> Resolve(const fs::path& file, const Include& include) {
  if (include.angled) return std::nullopt;
  for (const fs::path& candidate : {kSourceDir / "src" / include.target, file.parent_path() / include.target,
                                    kSourceDir / "tests" / include.target}) {
    if (fs::is_regular_file(candidate)) return fs::weakly_canonical(candidate);
  }
  return std::nullopt;
}

/// The chain of includes by which `file` reaches a Bullet header ("physics/A.h -> <btX.h>"), or "".
class BulletReach {
public:
  std::string From(const fs::path& file) {
    const fs::path key = fs::weakly_canonical(file);
    if (const auto known = chains.find(key); known != chains.end()) return known->second;
    chains[key] = "";  // a cycle reaches nothing new
    std::string chain;
    for (const Include& include : IncludesOf(file)) {
      if (IsBulletHeader(include)) {
        chain = "<" + include.target + ">";
        break;
      }
      const std::optional<fs::path> next = Resolve(file, include);
      if (!next) continue;
      const std::string rest = From(*next);
      if (!rest.empty()) {
        chain = include.target + " -> " + rest;
        break;
      }
    }
    chains[key] = chain;
    return chain;
  }

private:
  std::map<fs::path, std::string> chains;
};

class LayerIncludes : public ::testing::TestWithParam<Layer> {};

TEST_P(LayerIncludes, PointOnlyAtItselfAndTheLayersBelow) {
  const Layer& layer = GetParam();
  const std::vector<fs::path> files = SourcesUnder(kSourceDir / "src" / layer.name);
  ASSERT_FALSE(files.empty()) << "no sources under src/" << layer.name << " (source dir " << kSourceDir << ")";
  for (const fs::path& file : files) {
    for (const Include& include : IncludesOf(file)) {
      if (include.angled) continue;
      const std::string other = FirstComponent(include.target);
      if (FindLayer(other) == nullptr) {
        ADD_FAILURE() << Where(file, include.line) << ": #include \"" << include.target
                      << "\": an include inside src/ names its layer's folder first";
      } else if (!MayInclude(layer, other)) {
        ADD_FAILURE() << Where(file, include.line) << ": #include \"" << include.target
                      << "\" goes against the layer order: " << RuleOf(layer);
      }
    }
  }
}

TEST_P(LayerIncludes, LinkOnlyTheLayersBelow) {
  const Layer& layer = GetParam();
  const fs::path lists = kSourceDir / "src" / layer.name / "CMakeLists.txt";
  std::ifstream in(lists);
  ASSERT_TRUE(in) << "cannot read " << lists;
  static const std::regex target(R"(\btumble_([a-z]+)\b)");
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    const std::string code = text.substr(0, text.find('#'));
    for (std::sregex_iterator it(code.begin(), code.end(), target), end; it != end; ++it) {
      const std::string other = (*it)[1].str();
      if (FindLayer(other) != nullptr && !MayInclude(layer, other)) {
        ADD_FAILURE() << Where(lists, line) << ": links tumble_" << other << ": " << RuleOf(layer);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Order, LayerIncludes, ::testing::ValuesIn(Layers()),
                         [](const auto& entry) { return entry.param.name; });

TEST(Layering, EveryFolderOfSrcHasItsPlaceInTheOrder) {
  ASSERT_TRUE(fs::is_directory(kSourceDir / "src")) << kSourceDir;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSourceDir / "src")) {
    if (!entry.is_directory()) continue;
    EXPECT_NE(FindLayer(entry.path().filename().string()), nullptr)
        << "src/" << entry.path().filename().string() << " is in no place of the layer order; add it to the order "
        << "here and in README.md";
  }
}

TEST(Layering, BulletIsReachedOnlyInsideThePhysicsLayer) {
  BulletReach reach;
  int physicsFilesWithBullet = 0;
  for (const char* tree : {"src", "tests", "bench"}) {
    const std::vector<fs::path> files = SourcesUnder(kSourceDir / tree);
    ASSERT_FALSE(files.empty()) << "no sources under " << tree;
    for (const fs::path& file : files) {
      if (MayReachBullet(file)) {
        if (InsidePhysics(file) && !reach.From(file).empty()) ++physicsFilesWithBullet;
        continue;
      }
      for (const Include& include : IncludesOf(file)) {
        if (IsBulletHeader(include)) {
          ADD_FAILURE() << Where(file, include.line) << ": #include <" << include.target
                        << ">: Bullet is included only inside src/physics";
          continue;
        }
        // Reported where the include leaves the files that may reach Bullet, not at every includer above.
        const std::optional<fs::path> next = Resolve(file, include);
        const std::string chain = next && MayReachBullet(*next) ? reach.From(*next) : "";
        if (!chain.empty()) {
          ADD_FAILURE() << Where(file, include.line) << ": #include \"" << include.target << "\" reaches Bullet ("
                        << include.target << " -> " << chain
                        << "): a header that includes Bullet stays inside src/physics, included by it alone";
        }
      }
    }
  }
  // The scan recognises Bullet's headers: the layer that wraps it does include them.
  EXPECT_GT(physicsFilesWithBullet, 0);
}

}  // namespace
}  // namespace tumble::test
