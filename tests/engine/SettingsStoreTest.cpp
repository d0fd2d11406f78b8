#include "engine/SettingsStore.h"

#include "engine/Log.h"

#include "Unwritable.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tumble {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Compares file contents without printing them.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "contents differ: " << actual.size() << " bytes, expected "
                                       << expected.size();
}

std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Runs `sql` on a database file through SQLite directly, to make files the store did not write.
void ExecSqlite(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  EXPECT_EQ(code, SQLITE_OK) << (message != nullptr ? message : "");
  sqlite3_free(message);
  ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

// A fresh folder per test, removed afterwards.
class SettingsStoreFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::path(::testing::TempDir()) /
             ("tumble-settings-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + info->name());
    fs::remove_all(folder);
    ASSERT_TRUE(fs::create_directories(folder));
    path = folder / "settings.db";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  /// Every file in the folder other than the store itself.
  std::vector<fs::path> OtherFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path() != path) files.push_back(entry.path());
    }
    return files;
  }
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> files;
    for (const fs::path& file : OtherFiles()) {
      const std::string name = file.filename().string();
      if (name.rfind("settings.db.unreadable-", 0) == 0 && name.find("-journal") == std::string::npos &&
          name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
        files.push_back(file);
      }
    }
    return files;
  }

  fs::path folder;
  fs::path path;
};

// What each kind of read returns after a write; the fallbacks differ from every written value.
struct KindCase {
  const char* name;
  std::function<void(SettingsStore&)> write;
  bool has;
  int asInt;
  float asFloat;
  std::optional<std::string> asString;
};

constexpr int kIntFallback = -77;
constexpr float kFloatFallback = -7.5f;
constexpr std::string_view kStringFallback = "fallback";

std::vector<KindCase> KindCases() {
  return {
      {"absent", [](SettingsStore&) {}, false, kIntFallback, kFloatFallback, std::nullopt},
      {"int", [](SettingsStore& s) { EXPECT_TRUE(s.SetInt("k", 42)); }, true, 42, kFloatFallback, std::nullopt},
      {"int extremes",
       [](SettingsStore& s) {
         EXPECT_TRUE(s.SetInt("k", INT_MAX));
         EXPECT_TRUE(s.SetInt("k", INT_MIN));
       },
       true, INT_MIN, kFloatFallback, std::nullopt},
      {"float", [](SettingsStore& s) { EXPECT_TRUE(s.SetFloat("k", 0.1f)); }, true, kIntFallback, 0.1f, std::nullopt},
      {"float infinity", [](SettingsStore& s) { EXPECT_TRUE(s.SetFloat("k", -INFINITY)); }, true, kIntFallback,
       -INFINITY, std::nullopt},
      {"float that is whole", [](SettingsStore& s) { EXPECT_TRUE(s.SetFloat("k", 3.0f)); }, true, kIntFallback, 3.0f,
       std::nullopt},
      {"string", [](SettingsStore& s) { EXPECT_TRUE(s.SetString("k", "12")); }, true, kIntFallback, kFloatFallback,
       "12"},
      {"empty string from a null view", [](SettingsStore& s) { EXPECT_TRUE(s.SetString("k", std::string_view{})); },
       true, kIntFallback, kFloatFallback, ""},
      {"int replaced by string",
       [](SettingsStore& s) {
         EXPECT_TRUE(s.SetInt("k", 5));
         EXPECT_TRUE(s.SetString("k", "five"));
       },
       true, kIntFallback, kFloatFallback, "five"},
      {"string replaced by float",
       [](SettingsStore& s) {
         EXPECT_TRUE(s.SetString("k", "five"));
         EXPECT_TRUE(s.SetFloat("k", 5.5f));
       },
       true, kIntFallback, 5.5f, std::nullopt},
      {"float replaced by int",
       [](SettingsStore& s) {
         EXPECT_TRUE(s.SetFloat("k", 5.5f));
         EXPECT_TRUE(s.SetInt("k", 6));
       },
       true, 6, kFloatFallback, std::nullopt},
      {"deleted", [](SettingsStore& s) {
         EXPECT_TRUE(s.SetInt("k", 5));
         EXPECT_TRUE(s.DeleteKey("k"));
       },
       false, kIntFallback, kFloatFallback, std::nullopt},
  };
}

void ExpectKind(const SettingsStore& store, const KindCase& kindCase) {
  EXPECT_EQ(store.HasKey("k"), kindCase.has);
  EXPECT_EQ(store.GetInt("k", kIntFallback), kindCase.asInt);
  EXPECT_EQ(store.GetFloat("k", kFloatFallback), kindCase.asFloat);
  EXPECT_EQ(store.FindString("k"), kindCase.asString);
  EXPECT_EQ(store.GetString("k", kStringFallback), kindCase.asString.value_or(std::string(kStringFallback)));
  EXPECT_FALSE(store.HasKey("other"));
}

TEST_F(SettingsStoreFileTest, EachKindReadsBackOnlyAsItself) {
  LogCapture log;
  for (const KindCase& kindCase : KindCases()) {
    SCOPED_TRACE(kindCase.name);
    {
      SCOPED_TRACE("in memory");
      auto store = SettingsStore::InMemory();
      EXPECT_TRUE(store->Path().empty());
      kindCase.write(*store);
      ExpectKind(*store, kindCase);
    }
    {
      SCOPED_TRACE("in a file, then reopened");
      fs::remove(path);
      auto store = SettingsStore::Open(path);
      ASSERT_EQ(store->Path(), path);
      kindCase.write(*store);
      ExpectKind(*store, kindCase);
      store.reset();
      ExpectKind(*SettingsStore::Open(path), kindCase);
    }
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreFileTest, NanSurvivesAsNan) {
  {
    auto store = SettingsStore::Open(path);
    EXPECT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  }
  auto store = SettingsStore::Open(path);
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
  EXPECT_EQ(store->GetInt("nan", 3), 3);
}

TEST_F(SettingsStoreFileTest, DeleteKeyAndDeleteAll) {
  auto store = SettingsStore::Open(path);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(store->SetInt("key" + std::to_string(i), i));
  EXPECT_TRUE(store->DeleteKey("key2"));
  EXPECT_TRUE(store->DeleteKey("never written"));
  EXPECT_FALSE(store->HasKey("key2"));
  EXPECT_EQ(store->GetInt("key1", -1), 1);
  EXPECT_EQ(store->GetInt("key3", -1), 3);

  EXPECT_TRUE(store->DeleteAll());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(store->HasKey("key" + std::to_string(i))) << i;
  EXPECT_TRUE(store->SetInt("after", 9));
  store.reset();

  store = SettingsStore::Open(path);
  EXPECT_FALSE(store->HasKey("key1"));
  EXPECT_EQ(store->GetInt("after", -1), 9);
}

// Text that would break a statement built by pasting must arrive verbatim, as keys and as values.
TEST_F(SettingsStoreFileTest, AwkwardKeysAndValuesRoundTripThroughReopen) {
  std::string printable;
  for (std::size_t i = 0; i < 300'000; ++i) printable.push_back(static_cast<char>('a' + i % 26));
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"x'); DROP TABLE settings; --", "'); DELETE FROM settings; --"},
      {"quote's \"double\" `tick`", "it's"},
      {"semi;colon;", ";"},
      {"", "empty key"},
      {"ключ ⚽ 鍵", "значение ⚽ 値"},
      {"%s %d {} ?1 :name @x $y", "?"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"nul", "a different key from the one above"},
      {std::string(5000, 'k'), printable},
  };
  LogCapture log;
  {
    auto store = SettingsStore::Open(path);
    for (const auto& [key, value] : entries) ASSERT_TRUE(store->SetString(key, value)) << key;
    EXPECT_TRUE(store->SetInt("x'); DROP TABLE settings; -- int", 1));
    for (const auto& [key, value] : entries) {
      EXPECT_TRUE(SameBytes(store->FindString(key).value_or("(absent)"), value)) << key.substr(0, 40);
    }
    // Rollback journal deleted at each commit: the store is a single file at rest.
    EXPECT_TRUE(OtherFiles().empty());
  }
  auto store = SettingsStore::Open(path);
  for (const auto& [key, value] : entries) {
    EXPECT_TRUE(store->HasKey(key)) << key.substr(0, 40);
    EXPECT_TRUE(SameBytes(store->FindString(key).value_or("(absent)"), value)) << key.substr(0, 40);
  }
  EXPECT_EQ(store->GetInt("x'); DROP TABLE settings; -- int"), 1);
  EXPECT_FALSE(store->HasKey(std::string_view("nul\0", 4)));
  EXPECT_TRUE(OtherFiles().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreFileTest, MissingFoldersAndEmptyFileMakeANewStore) {
  LogCapture log;
  const fs::path nested = folder / "a" / "b" / "settings.db";
  {
    auto store = SettingsStore::Open(nested);
    ASSERT_EQ(store->Path(), nested);
    EXPECT_TRUE(store->SetInt("level", 3));
  }
  EXPECT_EQ(SettingsStore::Open(nested)->GetInt("level"), 3);

  WriteBytes(path, "");
  {
    auto store = SettingsStore::Open(path);
    ASSERT_EQ(store->Path(), path);
    EXPECT_TRUE(store->SetInt("level", 4));
  }
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("level"), 4);
  EXPECT_TRUE(AsideFiles().empty());
  EXPECT_TRUE(log.Lines().empty());
}

// When no file can be used the game still runs, on a store in memory, and says so once.
TEST_F(SettingsStoreFileTest, UnusablePlaceFallsBackToMemoryWithOneError) {
  struct Case {
    const char* name;
    fs::path target;
    std::function<void()> prepare;
  };
  const fs::path blocker = folder / "blocker";
  const fs::path directory = folder / "directory.db";
  const Case cases[] = {
      {"folder cannot be created", blocker / "settings.db", [&] { WriteBytes(blocker, "a file, not a folder"); }},
      {"store path is a folder", directory, [&] { fs::create_directories(directory / "inside"); }},
      {"no path at all", fs::path(), [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    LogCapture log;
    auto store = SettingsStore::Open(c.target);
    EXPECT_TRUE(store->Path().empty());
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_EQ(store->GetInt("k"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "will not be saved"));
  }
  EXPECT_EQ(ReadBytes(blocker), "a file, not a folder");
  EXPECT_TRUE(fs::is_directory(directory / "inside"));
  EXPECT_TRUE(AsideFiles().empty());
}

std::string BurstKey(int round, int index) { return "burst/" + std::to_string(round) + "/" + std::to_string(index); }

// Three kinds in turn, every value distinct.
bool WriteBurstValue(SettingsStore& store, int round, int index) {
  const std::string key = BurstKey(round, index);
  switch (index % 3) {
    case 0: return store.SetInt(key, index * 7 + round);
    case 1: return store.SetFloat(key, static_cast<float>(index) + 0.25f * static_cast<float>(round + 1));
    default: return store.SetString(key, fmt::format("value {}/{}{}", round, index, std::string(100, '.')));
  }
}

void ExpectBurstValue(const SettingsStore& store, int round, int index) {
  const std::string key = BurstKey(round, index);
  switch (index % 3) {
    case 0: EXPECT_EQ(store.GetInt(key, -1), index * 7 + round) << key; break;
    case 1:
      EXPECT_EQ(store.GetFloat(key, -1.0f), static_cast<float>(index) + 0.25f * static_cast<float>(round + 1)) << key;
      break;
    default: EXPECT_EQ(store.FindString(key), fmt::format("value {}/{}{}", round, index, std::string(100, '.'))) << key;
  }
}

bool ReadCount(int fd, std::int32_t& count) {
  for (;;) {
    const ssize_t got = read(fd, &count, sizeof count);
    if (got == static_cast<ssize_t>(sizeof count)) return true;
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// True once the rollback journal at `journal` carries its magic number: SQLite writes that (after syncing
// the saved pages) just before it changes the database, so from then on the journal is hot.
bool JournalArmed(const fs::path& journal) {
  std::ifstream in(journal, std::ios::binary);
  char first = '\0';
  return in.get(first) && first != '\0';
}

// A writer killed in the middle of a burst: every write it reported as returned is there, and the file
// opens cleanly. Rounds on the same file, killed right after a report (between writes), as soon as a
// commit has created its journal, and once the journal is hot (so reopening must roll the write back).
TEST_F(SettingsStoreFileTest, KilledWriterLosesNoAcknowledgedWrite) {
  enum class KillWhen { AfterAReport, JournalCreated, JournalHot };
  struct Round {
    std::int32_t reportsBeforeKill;
    KillWhen when;
  };
  constexpr int kBurst = 100'000;
  constexpr std::int32_t kMaxSpinReports = 5000;
  constexpr Round kRounds[] = {{120, KillWhen::AfterAReport},
                               {347, KillWhen::JournalCreated},
                               {501, KillWhen::JournalHot},
                               {233, KillWhen::JournalHot}};
  const fs::path journal = path.string() + "-journal";
  std::vector<std::int32_t> acknowledgedIn;
  for (int round = 0; round < static_cast<int>(std::size(kRounds)); ++round) {
    SCOPED_TRACE(round);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      // Only plain calls and _exit from here: no test macros in the child.
      close(channel[0]);
      auto store = SettingsStore::Open(path);
      if (store->Path() != path) _exit(2);
      for (std::int32_t i = 0; i < kBurst; ++i) {
        if (!WriteBurstValue(*store, round, i)) _exit(3);
        const std::int32_t returned = i + 1;
        if (write(channel[1], &returned, sizeof returned) != static_cast<ssize_t>(sizeof returned)) _exit(4);
      }
      _exit(0);
    }
    close(channel[1]);
    std::int32_t acknowledged = 0;
    std::int32_t count = 0;
    while (acknowledged < kRounds[round].reportsBeforeKill && ReadCount(channel[0], count)) acknowledged = count;
    int status = 0;
    bool ended = false;
    // Every commit goes through both journal states; spin until the wanted one shows, draining reports
    // meanwhile so the writer never blocks on a full pipe, and give up if it never shows.
    auto waitFor = [&](const std::function<bool()>& reached) {
      EXPECT_EQ(fcntl(channel[0], F_SETFL, O_NONBLOCK), 0);
      while (!reached() && !ended && acknowledged < kRounds[round].reportsBeforeKill + kMaxSpinReports) {
        while (ReadCount(channel[0], count)) acknowledged = count;
        ended = waitpid(child, &status, WNOHANG) == child;
      }
      EXPECT_EQ(fcntl(channel[0], F_SETFL, 0), 0);
      EXPECT_LT(acknowledged, kRounds[round].reportsBeforeKill + kMaxSpinReports) << "journal state never seen";
    };
    std::error_code error;
    if (kRounds[round].when == KillWhen::JournalCreated) waitFor([&] { return fs::exists(journal, error); });
    if (kRounds[round].when == KillWhen::JournalHot) waitFor([&] { return JournalArmed(journal); });
    ASSERT_FALSE(ended) << "writer stopped by itself, status " << status;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    while (ReadCount(channel[0], count)) acknowledged = count;  // what it reported before it died
    close(channel[0]);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(acknowledged, kRounds[round].reportsBeforeKill);
    ASSERT_LT(acknowledged, kBurst);
    acknowledgedIn.push_back(acknowledged);

    LogCapture log;
    auto store = SettingsStore::Open(path);
    ASSERT_EQ(store->Path(), path);
    for (int earlier = 0; earlier <= round; ++earlier) {
      for (int i = 0; i < acknowledgedIn[earlier]; ++i) ExpectBurstValue(*store, earlier, i);
    }
    // The write in flight may or may not have landed; none after it had started.
    EXPECT_FALSE(store->HasKey(BurstKey(round, acknowledged + 1)));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(AsideFiles().empty());
    // A hot journal is rolled back on opening; one the writer had only begun is unused and goes with the
    // next commit. Either way the store is a single file again.
    EXPECT_FALSE(JournalArmed(journal));
    EXPECT_TRUE(store->SetInt("after the kill", round));
    EXPECT_TRUE(OtherFiles().empty());
  }
}

struct CorruptCase {
  const char* name;
  // Leaves a file that is not a readable store at the given path.
  std::function<void(const fs::path&)> make;
};

std::vector<CorruptCase> CorruptCases() {
  return {
      {"garbage bytes", [](const fs::path& p) { WriteBytes(p, Garbage(5000, 7)); }},
      {"garbage behind an SQLite header",
       [](const fs::path& p) { WriteBytes(p, std::string("SQLite format 3", 16) + Garbage(8192, 8)); }},
      {"store truncated to half",
       [](const fs::path& p) {
         {
           auto store = SettingsStore::Open(p);
           for (int i = 0; i < 300; ++i) {
             ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(200, 'v')));
           }
         }
         const std::string whole = ReadBytes(p);
         ASSERT_GT(whole.size(), 8192u);
         WriteBytes(p, whole.substr(0, whole.size() / 2));
       }},
      {"database of another schema",
       [](const fs::path& p) {
         ExecSqlite(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('me', 10);");
       }},
      {"same table and version under another program's id",
       [](const fs::path& p) {
         ExecSqlite(p, "PRAGMA application_id = 12345; PRAGMA user_version = 1; "
                       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                       "WITHOUT ROWID; INSERT INTO settings VALUES('k', 1, 5);");
       }},
      {"same table without any marker",
       [](const fs::path& p) {
         ExecSqlite(p, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                       "WITHOUT ROWID; INSERT INTO settings VALUES('k', 1, 5);");
       }},
  };
}

TEST_F(SettingsStoreFileTest, UnreadableFileIsKeptAsideAndANewStoreStarts) {
  for (const CorruptCase& corrupt : CorruptCases()) {
    SCOPED_TRACE(corrupt.name);
    for (const fs::path& file : OtherFiles()) fs::remove(file);
    fs::remove(path);
    corrupt.make(path);
    const std::string original = ReadBytes(path);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    auto store = SettingsStore::Open(path);
    ASSERT_EQ(store->Path(), path);
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 11), 11);
    EXPECT_TRUE(store->SetInt("k", 12));

    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(SameBytes(ReadBytes(aside[0]), original));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, path.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, aside[0].string()));

    store.reset();
    log.Clear();
    EXPECT_EQ(SettingsStore::Open(path)->GetInt("k"), 12);
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(SettingsStoreFileTest, SecondUnreadableFileDoesNotReplaceTheFirst) {
  const std::string first = Garbage(3000, 1);
  const std::string second = Garbage(3000, 2);
  LogCapture log;
  WriteBytes(path, first);
  SettingsStore::Open(path).reset();
  WriteBytes(path, second);
  SettingsStore::Open(path).reset();

  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(aside[0], aside[1]);
  const std::string a = ReadBytes(aside[0]);
  const std::string b = ReadBytes(aside[1]);
  EXPECT_TRUE((a == first && b == second) || (a == second && b == first)) << aside[0] << " " << aside[1];
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// A journal left beside the bad file belongs to it: it goes aside under the matching name, so the pair
// stays together, and the new store starts without it. (SQLite itself replays a hot journal and drops a
// stale one while reading the file; a zeroed journal is one it leaves in place.)
TEST_F(SettingsStoreFileTest, LeftoverJournalGoesAsideWithTheBadFile) {
  const std::string journal(2048, '\0');
  const fs::path journalPath = path.string() + "-journal";
  WriteBytes(path, Garbage(3000, 4));
  WriteBytes(journalPath, journal);

  LogCapture log;
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->Path(), path);
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);

  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(SameBytes(ReadBytes(aside[0].string() + "-journal"), journal));
  EXPECT_FALSE(fs::exists(journalPath));
}


// The pages of the settings table's b-tree that hold no child pointers, in key order.
std::vector<int> LeafPages(const fs::path& file) {
  std::vector<int> pages;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'settings' AND pagetype = 'leaf' "
                                   "ORDER BY path", -1, &statement, nullptr), SQLITE_OK);
  while (sqlite3_step(statement) == SQLITE_ROW) pages.push_back(sqlite3_column_int(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return pages;
}

constexpr std::size_t kPageSize = 4096;
constexpr int kBigStoreRows = 100'000;

// Overwrites one page of `file` with garbage.
void DamagePage(const fs::path& file, int page, unsigned seed) {
  std::string bytes = ReadBytes(file);
  ASSERT_LE(page * kPageSize, bytes.size());
  bytes.replace((page - 1) * kPageSize, kPageSize, Garbage(kPageSize, seed));
  WriteBytes(file, bytes);
}

// Our store with `rows` numbered keys (value = number), a good Fullscreen=1, and one row of a kind
// that does not exist; written through SQLite so it is quick.
void MakeBigStore(const fs::path& file, int rows) {
  { SettingsStore::Open(file)->SetInt("Fullscreen", 1); }
  const std::string sql = fmt::format(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < {}) "
      "INSERT INTO settings SELECT printf('row%06d', i), 1, i FROM n; "
      "INSERT INTO settings VALUES('bogus', 9, 1);",
      rows);
  ExecSqlite(file, sql.c_str());
}

int RowsPresent(const SettingsStore& store, int rows) {
  int present = 0;
  for (int i = 0; i < rows; ++i) present += store.GetInt(fmt::format("row{:06}", i), -1) == i ? 1 : 0;
  return present;
}

struct DamagedCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  int minimumRows;                   // of the numbered rows, at least this many carried over
  std::vector<int> mustCarry;        // numbered rows that must be there
  bool fullscreenCarried;
  std::vector<const char*> logged;   // fragments of the one warning
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedStoreTest : public SettingsStoreFileTest, public ::testing::WithParamInterface<DamagedCase> {};

// A damaged file stays aside byte for byte; what can still be read of it is in the new store, and one
// warning says how much was saved and lost.
TEST_P(DamagedStoreTest, CarriesOverWhatCanBeRead) {
  const DamagedCase& damaged = GetParam();
  damaged.make(path);
  const std::string original = ReadBytes(path);

  LogCapture log;
  auto store = SettingsStore::Open(path);
  ASSERT_EQ(store->Path(), path);
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(SameBytes(ReadBytes(aside[0]), original));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (const char* fragment : damaged.logged) EXPECT_TRUE(log.Contains(LogLevel::Warning, fragment)) << fragment;

  EXPECT_EQ(store->GetInt("Fullscreen", 0), damaged.fullscreenCarried ? 1 : 0);
  EXPECT_FALSE(store->HasKey("bogus"));
  EXPECT_GE(RowsPresent(*store, kBigStoreRows), damaged.minimumRows);
  for (int row : damaged.mustCarry) EXPECT_EQ(store->GetInt(fmt::format("row{:06}", row), -1), row) << row;
  store.reset();
  log.Clear();
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("Fullscreen", 0), damaged.fullscreenCarried ? 1 : 0);
  EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        DamagedCase{"one garbage byte", [](const fs::path& p) { WriteBytes(p, "x"); }, 0, {}, false,
                    {"no database header in 1 bytes"}},
        DamagedCase{"one bad page in 100000 rows",
                    [](const fs::path& p) {
                      MakeBigStore(p, kBigStoreRows);
                      const std::vector<int> leaves = LeafPages(p);
                      DamagePage(p, leaves[leaves.size() / 2], 1);
                    },
                    kBigStoreRows - 400, {0, kBigStoreRows - 1}, true,
                    {"carried over", "lost about", "1 damaged pages", "1 rows that made no sense"}},
        // Reading from both ends alone would lose everything between the two bad pages.
        DamagedCase{"two bad pages far apart",
                    [](const fs::path& p) {
                      MakeBigStore(p, kBigStoreRows);
                      const std::vector<int> leaves = LeafPages(p);
                      DamagePage(p, leaves[leaves.size() / 4], 2);
                      DamagePage(p, leaves[3 * leaves.size() / 4], 3);
                    },
                    kBigStoreRows - 800, {kBigStoreRows / 2}, true, {"carried over", "2 damaged pages"}},
        DamagedCase{"store cut to half its size",
                    [](const fs::path& p) {
                      MakeBigStore(p, kBigStoreRows);
                      const std::string whole = ReadBytes(p);
                      WriteBytes(p, whole.substr(0, whole.size() / 2));
                    },
                    kBigStoreRows / 3, {}, true, {"carried over"}},
        DamagedCase{"another program's store, damaged",
                    [](const fs::path& p) {
                      MakeBigStore(p, 1000);
                      ExecSqlite(p, "PRAGMA application_id = 12345");
                      DamagePage(p, LeafPages(p).front(), 4);
                    },
                    0, {}, false, {"integrity check"}}));

struct KeptCase {
  const char* name;
  std::function<void(const fs::path&)> make;  // after a store with Fullscreen=1 is written
  const char* why;                             // in the one warning
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

void MakeUnwritableOrSkip(const fs::path& path) {
  if (!MakeUnwritable(path)) GTEST_SKIP() << "cannot make " << path << " unwritable here";
}

class KeptStoreTest : public SettingsStoreFileTest, public ::testing::WithParamInterface<KeptCase> {
protected:
  void TearDown() override {
    MakeWritable(folder);
    MakeWritable(path);
    SettingsStoreFileTest::TearDown();
  }
};

// A store that must not be changed is read as it is: its settings are there, the session plays on a
// copy, the file is never set aside or written, and one warning at opening says why.
TEST_P(KeptStoreTest, IsReadButNeverChanged) {
  { ASSERT_TRUE(SettingsStore::Open(path)->SetInt("Fullscreen", 1)); }
  GetParam().make(path);
  if (::testing::Test::IsSkipped()) return;
  const std::string original = ReadBytes(path);

  LogCapture log;
  auto store = SettingsStore::Open(path);
  EXPECT_EQ(store->GetInt("Fullscreen"), 1);
  EXPECT_TRUE(store->SetInt("Fullscreen", 0));
  EXPECT_EQ(store->GetInt("Fullscreen", 5), 0);
  EXPECT_TRUE(store->SetInt("coins", 10));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().why));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "progress will not be saved"));
  store.reset();
  EXPECT_TRUE(SameBytes(ReadBytes(path), original));
  EXPECT_TRUE(OtherFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeptStoreTest,
    ::testing::Values(
        KeptCase{"written by a newer version", [](const fs::path& p) { ExecSqlite(p, "PRAGMA user_version = 2"); },
                 "newer version"},
        KeptCase{"with an index this version does not know",
                 [](const fs::path& p) { ExecSqlite(p, "CREATE INDEX by_kind ON settings(kind)"); },
                 "1 schema objects this version does not know"},
        KeptCase{"read-only file", [](const fs::path& p) { MakeUnwritableOrSkip(p); }, "the file is read-only"},
        KeptCase{"read-only folder", [](const fs::path& p) { MakeUnwritableOrSkip(p.parent_path()); }, "its folder"}));

// Another process reading the store neither stops the opening nor drops the store: a write waits for
// the reader instead of failing.
TEST_F(SettingsStoreFileTest, ReaderElsewhereDelaysWritesButLosesNone) {
  { ASSERT_TRUE(SettingsStore::Open(path)->SetInt("level", 1)); }
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  auto store = SettingsStore::Open(path);
  EXPECT_EQ(store->Path(), path);
  EXPECT_EQ(store->GetInt("level"), 1);
  // The writer has its journal once it waits for the reader to finish; only then does the reader end.
  const fs::path journal = path.string() + "-journal";
  std::thread release([&] {
    std::error_code error;
    while (!fs::exists(journal, error)) std::this_thread::yield();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(store->SetInt("level", 2));
  release.join();
  ASSERT_EQ(sqlite3_close(reader), SQLITE_OK);
  EXPECT_TRUE(log.Lines().empty());
  store.reset();
  EXPECT_EQ(SettingsStore::Open(path)->GetInt("level"), 2);
}

}  // namespace
}  // namespace tumble
