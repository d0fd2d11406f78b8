#include "app/OutputPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tumble {
namespace {

namespace fs = std::filesystem;

class OutputPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("tumble-output-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "old.json") << "{}";
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

TEST_F(OutputPathTest, SaysWhyAPathCannotTakeTheFile) {
  const struct {
    const char* name;
    fs::path path;
    const char* why;  // nullptr: writable
  } cases[] = {
      {"a new file in a folder", folder / "new.json", nullptr},
      {"an existing file", folder / "old.json", nullptr},
      {"a device", "/dev/null", nullptr},
      {"a folder", folder / "sub", "it is a folder"},
      {"a pipe", folder / "pipe", "it is not a regular file"},
      {"a missing folder", folder / "gone" / "new.json", "does not exist"},
      {"a file as the folder", folder / "old.json" / "new.json", "is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto why = WhyNotWritable(c.path);
    if (c.why == nullptr) {
      EXPECT_FALSE(why.has_value()) << *why;
    } else {
      ASSERT_TRUE(why.has_value());
      EXPECT_NE(why->find(c.why), std::string::npos) << *why;
    }
  }
  EXPECT_FALSE(fs::exists(folder / "new.json")) << "checking writes nothing";
}

TEST_F(OutputPathTest, AFolderWithoutWritePermissionTakesNoNewFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  fs::permissions(folder / "sub", fs::perms::owner_read | fs::perms::owner_exec);
  const auto why = WhyNotWritable(folder / "sub" / "new.json");
  fs::permissions(folder / "sub", fs::perms::owner_all);
  ASSERT_TRUE(why.has_value());
  EXPECT_NE(why->find("takes no new files"), std::string::npos) << *why;
}

}  // namespace
}  // namespace tumble
