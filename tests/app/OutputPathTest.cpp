/*
 * Checks the function that says why a path cannot serve as a file to write, a file to read or a
 * folder, or returns nothing when it can. Each test gets a folder of its own with a file, a
 * subfolder, a named pipe and a locked folder with a file in it. A table then asks about paths in
 * and around it. At the end the test makes sure that asking changed nothing on disk.
 */
#include "app/OutputPath.h"

#include "Unwritable.h"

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
    // Clears what an earlier run with the same process id may have left, as mkfifo fails when the
    // name is taken.
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    fs::create_directories(folder / "locked");
    std::ofstream(folder / "old.json") << "{}";
    std::ofstream(folder / "locked" / "old.json") << "{}";
    // A pipe is neither a regular file nor a folder. Opening one for reading waits until a writer
    // comes, so a path check must not let it through.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The file is locked before the folder around it, while the folder still gives full access. If
    // either step fails the flag stays false and the rows that need the lock are skipped.
    unwritable = MakeUnwritable(folder / "locked" / "old.json") && MakeUnwritable(folder / "locked");
  }
  void TearDown() override {
    // The folder opens first, the reverse of the locking, and both before the removal: entries
    // cannot be deleted from a folder that may not be written.
    MakeWritable(folder / "locked");
    MakeWritable(folder / "locked" / "old.json");
    fs::remove_all(folder);
  }

  fs::path folder;
  bool unwritable = false;  // whether the locked folder and its file could be made so here
};

struct PathCase {
  const char* name;
  const char* relative;  // below the test's folder; absolute when it starts with '/'
  PathUse use;
  // A piece of the expected reason, not the whole text.
  const char* why;       // nullptr: usable
  bool needsLock = false;
};

TEST_F(OutputPathTest, SaysWhyAPathCannotServe) {
  // For a path with missing parts the nearest folder that exists decides: "new/deeper" passes
  // because the test's folder takes new entries, while "locked/save/deeper" fails on "locked".
  // Only folders may lack parents; "gone/new.json" is refused as a file to write.
  const PathCase cases[] = {
      {"write: a new file in a folder", "new.json", PathUse::Write, nullptr},
      {"write: an existing file", "old.json", PathUse::Write, nullptr},
      {"write: a device", "/dev/null", PathUse::Write, nullptr},
      {"write: a folder", "sub", PathUse::Write, "it is a folder"},
      {"write: a pipe", "pipe", PathUse::Write, "it is not a regular file"},
      {"write: a missing folder", "gone/new.json", PathUse::Write, "does not exist"},
      {"write: a file as the folder", "old.json/new.json", PathUse::Write, "is not a folder"},
      {"write: an unwritable file", "locked/old.json", PathUse::Write, "may not be written", true},
      {"write: a new file in an unwritable folder", "locked/new.json", PathUse::Write, "takes no new files", true},
      {"read: an existing file", "old.json", PathUse::Read, nullptr},
      {"read: a folder", "sub", PathUse::Read, "it is a folder"},
      {"read: a pipe", "pipe", PathUse::Read, "it is not a regular file"},
      {"read: a device", "/dev/zero", PathUse::Read, "it is not a regular file"},
      {"read: a missing file", "gone.txt", PathUse::Read, "does not exist"},
      {"read: in a missing folder", "gone/pads.txt", PathUse::Read, "does not exist"},
      // Reading needs no write permission.
      {"read: an unwritable file", "locked/old.json", PathUse::Read, nullptr, true},
      {"folder: an existing one", "sub", PathUse::Folder, nullptr},
      {"folder: missing, in one that takes it", "new/deeper", PathUse::Folder, nullptr},
      {"folder: a file", "old.json", PathUse::Folder, "it is not a folder"},
      {"folder: a pipe", "pipe", PathUse::Folder, "it is not a folder"},
      {"folder: below a file", "old.json/save", PathUse::Folder, "is not a folder"},
      {"folder: missing, in an unwritable one", "locked/save/deeper", PathUse::Folder, "takes no new files", true},
      // The store says for itself that progress will not be kept there.
      {"folder: an unwritable one", "locked", PathUse::Folder, nullptr, true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsLock && !unwritable) continue;
    const fs::path path = c.relative[0] == '/' ? fs::path(c.relative) : folder / c.relative;
    const auto why = WhyUnusable(path, c.use);
    if (c.why == nullptr) {
      // The reason is streamed only when the check fails, so *why is not read while it is empty.
      EXPECT_FALSE(why.has_value()) << *why;
    } else {
      ASSERT_TRUE(why.has_value());
      EXPECT_NE(why->find(c.why), std::string::npos) << *why;
    }
  }
  EXPECT_FALSE(fs::exists(folder / "new.json")) << "checking writes nothing";
  EXPECT_FALSE(fs::exists(folder / "new")) << "checking makes no folder";
}

}  // namespace
}  // namespace tumble
