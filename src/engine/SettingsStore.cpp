#include "engine/SettingsStore.h"

#include "engine/Log.h"
#include "engine/SettingsSalvage.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace tumble {

namespace {

// Marks a file as this game's settings store: "Tumb" in ASCII, and the layout version below.
constexpr std::int32_t kApplicationId = 0x54756D62;
constexpr int kSchemaVersion = 1;
// Compared verbatim with what SQLite keeps in its schema, so any other layout of the table is foreign.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// Long enough to ride out another instance of the game committing a write.
constexpr int kBusyTimeoutMs = 2000;
// PRAGMA synchronous reads back 3 for EXTRA: in rollback-journal mode only EXTRA also syncs the folder
// after the journal is deleted, and that deletion is what commits a transaction.
constexpr sqlite3_int64 kSynchronousExtra = 3;
constexpr int kMaxAsideAttempts = 1000;
// Files SQLite may keep next to a database; they belong to whichever file bears the name.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

enum class Kind : int { Int = 1, Float = 2, String = 3 };

enum class Verdict {
  Ready,       // one of our stores, open for reading and writing
  ReadOnly,    // readable but never to be written: `problem` says why
  Unreadable,  // the bytes are to blame: set the file aside
  Unusable,    // the machine is to blame (locks, permissions, space): leave the file where it is
};

struct Checked {
  Verdict verdict = Verdict::Unusable;
  sqlite3* db = nullptr;  // open when Ready or ReadOnly, owned by the receiver
  std::string problem;
  bool ours = false;      // Unreadable but marked as one of our stores: its readable rows are worth saving
};

// Result codes that say something about the machine (locks, permissions, space, memory, I/O) rather
// than about the bytes in the file. A file failing with one of these is left where it is: it may be a
// good store that another instance has open.
bool BlamesSystem(int code) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
      return true;
    default:
      return false;
  }
}

Verdict VerdictFor(int code) { return BlamesSystem(code) ? Verdict::Unusable : Verdict::Unreadable; }

std::string Describe(sqlite3* db, int code) {
  return fmt::format("{} (code {})", db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code), code);
}

std::string NameOf(const std::filesystem::path& path) { return path.empty() ? "memory" : path.string(); }

void CloseDatabase(sqlite3* db, std::string_view name) {
  const int code = sqlite3_close(db);
  if (code != SQLITE_OK) Log::Error("Settings: closing {} failed: {}", name, sqlite3_errstr(code));
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a one-row query and hands its first row to `read`, which returns a result code; no row leaves
// the output untouched.
template <class Read>
int QueryOne(sqlite3* db, const char* sql, Read&& read) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(statement);
  if (code == SQLITE_ROW) code = read(statement);
  const int finalized = sqlite3_finalize(statement);
  if (code != SQLITE_OK && code != SQLITE_DONE) return code;
  return finalized;
}

int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
  return QueryOne(db, sql, [&out](sqlite3_stmt* row) {
    out = sqlite3_column_int64(row, 0);
    return SQLITE_OK;
  });
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
  return QueryOne(db, sql, [&out](sqlite3_stmt* row) {
    const unsigned char* text = sqlite3_column_text(row, 0);
    if (text == nullptr) return sqlite3_column_type(row, 0) == SQLITE_NULL ? SQLITE_OK : SQLITE_NOMEM;
    out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    return SQLITE_OK;
  });
}

// The first bytes of every SQLite database file.
constexpr char kSqliteMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// Where the file header keeps the application id (big-endian).
constexpr std::size_t kApplicationIdOffset = 68;

// Looks at the file before SQLite does: SQLite takes a file shorter than its header for an empty
// database and would overwrite it. Opened without blocking, so a FIFO in its place cannot hang the game.
// Ready means "go on" (absent, empty, or an SQLite header); `ours` says whether the header carries our id.
Checked CheckFile(const std::string& name) {
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return {Verdict::Ready, nullptr, {}};
    return {Verdict::Unusable, nullptr, std::strerror(errno)};
  }
  struct stat info {};
  std::array<unsigned char, 100> header{};
  ssize_t got = -1;
  Checked result{Verdict::Ready, nullptr, {}};
  if (fstat(fd, &info) != 0) {
    result = {Verdict::Unusable, nullptr, std::strerror(errno)};
  } else if (!S_ISREG(info.st_mode)) {
    result = {Verdict::Unusable, nullptr, "not a regular file"};
  } else if (info.st_size > 0) {
    do {
      got = pread(fd, header.data(), header.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      result = {Verdict::Unusable, nullptr, std::strerror(errno)};
    } else if (static_cast<std::size_t>(got) < header.size() ||
               std::memcmp(header.data(), kSqliteMagic, sizeof kSqliteMagic) != 0) {
      result = {Verdict::Unreadable, nullptr, fmt::format("not a settings store: no database header in {} bytes",
                                                          static_cast<long long>(info.st_size))};
    } else {
      const std::uint32_t id = (std::uint32_t{header[kApplicationIdOffset]} << 24) |
                               (std::uint32_t{header[kApplicationIdOffset + 1]} << 16) |
                               (std::uint32_t{header[kApplicationIdOffset + 2]} << 8) |
                               std::uint32_t{header[kApplicationIdOffset + 3]};
      result.ours = id == static_cast<std::uint32_t>(kApplicationId);
    }
  }
  close(fd);
  return result;
}

// Why nothing can be written to the store just opened, or empty when it can. SQLite opens a file it
// may not write read-only by itself; its journal also needs the folder to be writable.
std::string WhyReadOnly(sqlite3* db, const std::string& name) {
  if (sqlite3_db_readonly(db, "main") == 1) return "cannot be written (the file is read-only or immutable)";
  std::filesystem::path folder = std::filesystem::path(name).parent_path();
  if (folder.empty()) folder = ".";
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
    return fmt::format("cannot be written (its folder {}: {})", folder.string(), std::strerror(errno));
  }
  return {};
}

struct Markers {
  sqlite3_int64 applicationId = 0;
  sqlite3_int64 version = 0;
  sqlite3_int64 objects = 0;
  std::string tableSql;

  bool Empty() const { return objects == 0 && applicationId == 0 && version == 0; }
};

// Reads the markers inside one read transaction, so they describe one state of the file.
int ReadMarkers(sqlite3* db, Markers& markers) {
  int code = SQLITE_OK;
  if ((code = QueryInt(db, "PRAGMA application_id", markers.applicationId)) != SQLITE_OK ||
      (code = QueryInt(db, "PRAGMA user_version", markers.version)) != SQLITE_OK ||
      (code = QueryInt(db, "SELECT count(*) FROM sqlite_schema", markers.objects)) != SQLITE_OK ||
      (code = QueryText(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                        markers.tableSql)) != SQLITE_OK) {
    return code;
  }
  return SQLITE_OK;
}

// Ours as this version wrote it, ours from a newer version (or with objects added), or something else.
Checked Classify(const Markers& markers) {
  const bool ourId = markers.applicationId == kApplicationId;
  if (ourId && markers.version > kSchemaVersion) {
    return {Verdict::ReadOnly, nullptr,
            fmt::format("was written by a newer version of the game (layout {}; this one knows {})", markers.version,
                        kSchemaVersion)};
  }
  if (ourId && markers.version == kSchemaVersion && markers.tableSql == kCreateTable) {
    if (markers.objects == 1) return {Verdict::Ready, nullptr, {}};
    return {Verdict::ReadOnly, nullptr,
            fmt::format("holds {} schema objects this version does not know", markers.objects - 1)};
  }
  return {Verdict::Unreadable, nullptr,
          fmt::format("not a settings store: application id {}, version {}, {} schema objects", markers.applicationId,
                      markers.version, markers.objects),
          ourId};
}

// Accepts one of our stores, creates the table in an empty database (when `writable`), classifies
// anything else. Only creating takes the write lock, so a reader elsewhere never stops the opening.
Checked CheckSchema(sqlite3* db, bool writable) {
  auto failed = [db](int code) { return Checked{VerdictFor(code), nullptr, Describe(db, code)}; };
  Markers markers;
  int code = Exec(db, "BEGIN");
  if (code == SQLITE_OK) code = ReadMarkers(db, markers);
  if (code != SQLITE_OK) return failed(code);
  if ((code = Exec(db, "COMMIT")) != SQLITE_OK) return failed(code);
  if (!markers.Empty() || !writable) return Classify(markers);

  // Two instances starting together: the one that gets the lock second finds the table made.
  if ((code = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK || (code = ReadMarkers(db, markers)) != SQLITE_OK) {
    return failed(code);
  }
  if (markers.Empty()) {
    const std::string markerSql = fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {}",
                                              kApplicationId, kSchemaVersion);
    if ((code = Exec(db, kCreateTable)) != SQLITE_OK || (code = Exec(db, markerSql.c_str())) != SQLITE_OK ||
        (code = ReadMarkers(db, markers)) != SQLITE_OK) {
      return failed(code);
    }
  }
  if ((code = Exec(db, "COMMIT")) != SQLITE_OK) return failed(code);
  return Classify(markers);
}

// Opens `name` and makes sure it is one of our stores (or an empty file, which becomes one), writing
// nothing to a file that turns out to be foreign or newer (SQLite itself, while reading, replays a hot
// journal beside it and drops a stale one). On failure the database is closed.
Checked OpenChecked(const std::string& name, bool inMemory) {
  bool ours = false;
  if (!inMemory) {
    Checked file = CheckFile(name);
    if (file.verdict != Verdict::Ready) return file;
    ours = file.ours;
  }
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(name.c_str(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  auto fail = [&](Verdict verdict, std::string problem) {
    CloseDatabase(db, name);
    return Checked{verdict, nullptr, std::move(problem), ours};
  };
  auto failed = [&](int code) { return fail(VerdictFor(code), Describe(db, code)); };
  if (opened != SQLITE_OK) return failed(opened);

  int code = sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (code != SQLITE_OK) return failed(code);
  const std::string readOnly = inMemory ? std::string() : WhyReadOnly(db, name);
  if (!inMemory && readOnly.empty()) {
    sqlite3_int64 synchronous = 0;
    if ((code = Exec(db, "PRAGMA synchronous = EXTRA")) != SQLITE_OK ||
        (code = QueryInt(db, "PRAGMA synchronous", synchronous)) != SQLITE_OK) {
      return failed(code);
    }
    if (synchronous != kSynchronousExtra) {
      return fail(Verdict::Unusable, fmt::format("synchronous writes refused (level {})", synchronous));
    }
  }

  // Reading the file rolls back a transaction that a killed process left half done, so a store that
  // was interrupted mid-write passes this check.
  std::string integrity;
  if ((code = QueryText(db, "PRAGMA quick_check(1)", integrity)) != SQLITE_OK) return failed(code);
  if (integrity != "ok") {
    // SQLite's report runs over lines; the log keeps one line per message.
    std::replace(integrity.begin(), integrity.end(), '\n', ' ');
    return fail(Verdict::Unreadable, fmt::format("integrity check: {}", integrity));
  }

  Checked schema = CheckSchema(db, readOnly.empty());
  if (schema.verdict == Verdict::Unreadable || schema.verdict == Verdict::Unusable) {
    return fail(schema.verdict, std::move(schema.problem));
  }
  if (schema.verdict == Verdict::ReadOnly) return {Verdict::ReadOnly, db, std::move(schema.problem)};
  if (!readOnly.empty()) return {Verdict::ReadOnly, db, readOnly};

  if (!inMemory) {
    // A rollback journal that is deleted on commit: nothing but the one file is left at rest.
    std::string mode;
    if ((code = QueryText(db, "PRAGMA journal_mode = DELETE", mode)) != SQLITE_OK) return failed(code);
    if (mode != "delete") return fail(Verdict::Unusable, fmt::format("journal mode stayed '{}'", mode));
  }
  return {Verdict::Ready, db, {}};
}

// A copy in memory of the store open as `file`, for a session that must not change the file. Null on
// failure, with `problem` saying why.
sqlite3* CopyToMemory(sqlite3* file, std::string& problem) {
  sqlite3* memory = nullptr;
  int code = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main");
    if (backup == nullptr) {
      code = sqlite3_errcode(memory);
    } else {
      code = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      code = code == SQLITE_DONE ? finished : code;
    }
  }
  if (code == SQLITE_OK) return memory;
  problem = Describe(memory, code);
  CloseDatabase(memory, "memory");
  return nullptr;
}

// Moves `from` to `to` unless `to` already exists (then the error is file_exists).
std::error_code RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  const int error = errno;
  if (error != EINVAL && error != ENOSYS) return {error, std::generic_category()};
  // This file system cannot refuse by itself; look first. Only another process choosing the same name
  // in the same second could slip in between.
  std::error_code result;
  if (std::filesystem::exists(to, result)) return std::make_error_code(std::errc::file_exists);
  if (result) return result;
  std::filesystem::rename(from, to, result);
  return result;
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  const auto day = std::chrono::floor<std::chrono::days>(now);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(now - day)};
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

// Renames `file` to a name of its own next to it, never replacing an earlier one, and takes the journal
// files bearing its name along: they belong to the bad file, under the matching new name they stay
// paired with it for anyone examining it, and the fresh store starts with none.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& problem) {
  const std::string base = fmt::format("{}.unreadable-{}", file.filename().string(),
                                       UtcStamp(std::chrono::system_clock::now()));
  for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
    const std::filesystem::path aside =
        file.parent_path() / (attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
    const std::error_code moved = RenameNoReplace(file, aside);
    if (moved == std::errc::file_exists) continue;
    if (moved) {
      problem = moved.message();
      return std::nullopt;
    }
    for (const char* suffix : kSideSuffixes) {
      const std::filesystem::path side = WithSuffix(file, suffix);
      std::error_code error;
      if (!std::filesystem::exists(side, error)) continue;
      const std::error_code sideMoved = RenameNoReplace(side, WithSuffix(aside, suffix));
      if (!sideMoved) continue;
      // SQLite also discards a journal it finds beside a new, empty file, so this is only tidiness.
      if (!std::filesystem::remove(side, error)) {
        Log::Debug("Settings: could not remove {}: {}", side.string(), error.message());
      }
    }
    return aside;
  }
  problem = fmt::format("no free name like {} after {} tries", base, kMaxAsideAttempts);
  return std::nullopt;
}

// Runs one prepared statement and always leaves it reset with no bindings, ready for the next call.
// Text is bound without a copy: the caller's data outlives the run.
class Run {
public:
  explicit Run(sqlite3_stmt* prepared) : statement(prepared) {}
  ~Run() {
    // Reset repeats the step's own failure, which the caller has reported already.
    const int reset = sqlite3_reset(statement);
    if (reset != SQLITE_OK && reset != lastStep) {
      Log::Error("Settings: statement reset failed: {}", sqlite3_errstr(reset));
    }
    const int cleared = sqlite3_clear_bindings(statement);
    if (cleared != SQLITE_OK) Log::Error("Settings: clearing bindings failed: {}", sqlite3_errstr(cleared));
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  /// SQLite result code of the bind.
  int BindText(int index, std::string_view text) {
    // An empty view may have no data pointer, and a null pointer would bind SQL NULL instead of "".
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
  }
  int BindInt(int index, sqlite3_int64 value) { return sqlite3_bind_int64(statement, index, value); }
  int BindDouble(int index, double value) { return sqlite3_bind_double(statement, index, value); }
  int BindValue(int index, const sqlite3_value* value) { return sqlite3_bind_value(statement, index, value); }
  int Step() { return lastStep = sqlite3_step(statement); }

private:
  sqlite3_stmt* statement;
  int lastStep = SQLITE_OK;
};

}  // namespace

struct SettingsStore::Statements {
  sqlite3_stmt* find = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  Statements() = default;
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;
  ~Statements() {
    for (sqlite3_stmt* statement : {find, has, put, remove, removeAll}) {
      // Finalize only repeats the last step's failure, already reported by the call that made it.
      const int code = sqlite3_finalize(statement);
      if (code != SQLITE_OK) Log::Debug("Settings: finalize reported {}", sqlite3_errstr(code));
    }
  }

  /// SQLite result code of the first statement that failed to prepare, else SQLITE_OK.
  int Prepare(sqlite3* connection) {
    const std::pair<sqlite3_stmt**, const char*> all[] = {
        {&find, "SELECT kind, value FROM settings WHERE key = ?1"},
        {&has, "SELECT 1 FROM settings WHERE key = ?1"},
        {&put,
         "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&remove, "DELETE FROM settings WHERE key = ?1"},
        {&removeAll, "DELETE FROM settings"},
    };
    for (const auto& [statement, sql] : all) {
      const int code = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
      if (code != SQLITE_OK) return code;
    }
    return SQLITE_OK;
  }
};

namespace {

// The row for `key`, handed to `read` while it is current.
template <class Read>
void Lookup(sqlite3* db, sqlite3_stmt* find, const std::filesystem::path& path, std::string_view key,
            Read&& read) {
  Run run(find);
  int code = run.BindText(1, key);
  if (code == SQLITE_OK) code = run.Step();
  if (code == SQLITE_ROW) {
    read(find);
  } else if (code != SQLITE_DONE) {
    Log::Error("Settings: reading '{}' from {} failed: {}", key, NameOf(path), Describe(db, code));
  }
}

// Steps a bound write; `code` is the result of binding. Logs and returns false unless it committed.
bool Commit(sqlite3* db, const std::filesystem::path& path, std::string_view action, std::string_view key, Run& run,
            int code) {
  if (code == SQLITE_OK) code = run.Step();
  if (code == SQLITE_DONE) return true;
  Log::Error("Settings: {} '{}' in {} failed: {}", action, key, NameOf(path), Describe(db, code));
  return false;
}

// Stores `key` as `kind`, with `bindValue` binding the value as parameter 3.
template <class BindValue>
bool Put(sqlite3* db, sqlite3_stmt* put, const std::filesystem::path& path, std::string_view key, Kind kind,
         BindValue&& bindValue) {
  Run run(put);
  int code = run.BindText(1, key);
  if (code == SQLITE_OK) code = run.BindInt(2, static_cast<int>(kind));
  if (code == SQLITE_OK) code = bindValue(run);
  return Commit(db, path, "writing", key, run, code);
}

}  // namespace

SettingsStore::SettingsStore(sqlite3* openDb, std::unique_ptr<Statements> prepared, std::filesystem::path file)
    : db(openDb), statements(std::move(prepared)), path(std::move(file)) {}

SettingsStore::~SettingsStore() {
  statements.reset();
  if (db != nullptr) CloseDatabase(db, NameOf(path));
}

struct SettingsStore::Connection {
  std::unique_ptr<SettingsStore> store;  // set when Ready or ReadOnly
  Verdict verdict = Verdict::Unusable;
  std::string problem;                   // why it is not Ready
  bool ours = false;                     // Unreadable, yet marked as one of our stores
};

std::unique_ptr<SettingsStore> SettingsStore::Prepare(sqlite3* db, const std::filesystem::path& path,
                                                      std::string& problem) {
  auto prepared = std::make_unique<Statements>();
  const int code = prepared->Prepare(db);
  if (code == SQLITE_OK) return std::unique_ptr<SettingsStore>(new SettingsStore(db, std::move(prepared), path));
  problem = Describe(db, code);
  prepared.reset();
  CloseDatabase(db, NameOf(path));
  return nullptr;
}

SettingsStore::Connection SettingsStore::Connect(const std::filesystem::path& path) {
  const bool inMemory = path.empty();
  Checked checked = OpenChecked(inMemory ? ":memory:" : path.string(), inMemory);
  Connection connection{nullptr, checked.verdict, std::move(checked.problem), checked.ours};
  if (checked.verdict == Verdict::Ready) {
    std::string problem;
    connection.store = Prepare(checked.db, path, problem);
    if (connection.store == nullptr) {
      connection.verdict = Verdict::Unusable;
      connection.problem = std::move(problem);
    }
  } else if (checked.verdict == Verdict::ReadOnly) {
    // The session runs on a copy, so the game plays as usual and the file is never touched.
    std::string problem;
    sqlite3* memory = CopyToMemory(checked.db, problem);
    CloseDatabase(checked.db, NameOf(path));
    if (memory != nullptr) {
      Checked schema = CheckSchema(memory, true);  // an empty file gets the table in memory
      if (schema.verdict == Verdict::Ready || schema.verdict == Verdict::ReadOnly) {
        connection.store = Prepare(memory, {}, problem);
      } else {
        problem = std::move(schema.problem);
        CloseDatabase(memory, "memory");
      }
    }
    if (connection.store == nullptr) connection.problem += fmt::format(", and could not be read ({})", problem);
  }
  return connection;
}

std::string SettingsStore::CarryOver(const std::filesystem::path& damaged) {
  if (Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return fmt::format("carried nothing over ({})", sqlite3_errmsg(db));
  const SalvageCount count = SalvageSettings(damaged, [this](std::string_view key, sqlite3_value* kind,
                                                             sqlite3_value* value) {
    if (sqlite3_value_type(kind) != SQLITE_INTEGER) return false;
    const int type = sqlite3_value_type(value);
    const sqlite3_int64 number = sqlite3_value_int64(value);
    bool fits = false;
    switch (static_cast<Kind>(sqlite3_value_int64(kind))) {
      case Kind::Int:
        fits = type == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
               number <= std::numeric_limits<int>::max();
        break;
      case Kind::Float: fits = type == SQLITE_FLOAT || type == SQLITE_NULL; break;
      case Kind::String: fits = type == SQLITE_TEXT; break;
      default: break;
    }
    if (!fits) return false;
    return Put(db, statements->put, path, key, static_cast<Kind>(sqlite3_value_int64(kind)),
               [value](Run& run) { return run.BindValue(3, value); });
  });
  if (Exec(db, "COMMIT") != SQLITE_OK) {
    const std::string problem = sqlite3_errmsg(db);
    Exec(db, "ROLLBACK");
    return fmt::format("could not carry {} settings over ({})", count.carried, problem);
  }
  if (!count.lost) return fmt::format("carried over {} settings, lost an unknown number", count.carried);
  return fmt::format("carried over {} settings, lost about {} ({} damaged pages, {} rows that made no sense)",
                     count.carried, *count.lost, count.damagedPages, count.rejected);
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& path) {
  if (path.empty()) {
    Log::Error("Settings: no file given; progress will not be saved this session");
    return InMemory();
  }
  const std::filesystem::path folder = path.parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::create_directories(folder, error) && error) {
    Log::Error("Settings: cannot create folder {} ({}); progress will not be saved this session",
               folder.string(), error.message());
    return InMemory();
  }

  Connection connection = Connect(path);
  if (connection.verdict == Verdict::Ready) return std::move(connection.store);
  if (connection.verdict == Verdict::ReadOnly) {
    if (connection.store == nullptr) {
      Log::Error("Settings: {} {}; progress will not be saved this session", path.string(), connection.problem);
      return InMemory();
    }
    Log::Warning("Settings: {} {}; it is read but never changed, and progress will not be saved this session",
                 path.string(), connection.problem);
    return std::move(connection.store);
  }
  if (connection.verdict == Verdict::Unusable) {
    Log::Error("Settings: cannot use {} ({}); progress will not be saved this session", path.string(),
               connection.problem);
    return InMemory();
  }

  std::string moveProblem;
  const std::optional<std::filesystem::path> aside = MoveAside(path, moveProblem);
  if (!aside) {
    Log::Error("Settings: {} is not a readable store ({}) and could not be moved aside ({}); progress will not "
               "be saved this session",
               path.string(), connection.problem, moveProblem);
    return InMemory();
  }
  Connection fresh = Connect(path);
  if (fresh.verdict != Verdict::Ready) {
    Log::Error("Settings: {} was not a readable store ({}); kept it as {}, but cannot start a new store ({}); "
               "progress will not be saved this session",
               path.string(), connection.problem, aside->string(), fresh.problem);
    return InMemory();
  }
  // Only our own damaged stores are read back: another program's rows are not settings.
  const std::string carried = connection.ours ? "; " + fresh.store->CarryOver(*aside) : std::string();
  Log::Warning("Settings: {} was not a readable store ({}); kept it as {} and started a new store{}", path.string(),
               connection.problem, aside->string(), carried);
  return std::move(fresh.store);
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  Connection connection = Connect({});
  if (connection.store != nullptr) return std::move(connection.store);
  // Without even memory the store still answers: reads give fallbacks and writes fail.
  Log::Error("Settings: cannot open a store in memory ({}); nothing will be kept", connection.problem);
  return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr, nullptr, {}));
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  if (statements == nullptr) return fallback;
  int result = fallback;
  Lookup(db, statements->find, path, key, [&result](sqlite3_stmt* row) {
    if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::Int) || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
      return;
    }
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      result = static_cast<int>(value);
    }
  });
  return result;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  if (statements == nullptr) return fallback;
  float result = fallback;
  Lookup(db, statements->find, path, key, [&result](sqlite3_stmt* row) {
    if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::Float)) return;
    const int type = sqlite3_column_type(row, 1);
    // SQLite stores a NaN as NULL.
    if (type == SQLITE_NULL) result = std::numeric_limits<float>::quiet_NaN();
    if (type == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(row, 1));
  });
  return result;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::optional<std::string> found = FindString(key);
  return found ? std::move(*found) : std::string(fallback);
}

std::optional<std::string> SettingsStore::FindString(std::string_view key) const {
  if (statements == nullptr) return std::nullopt;
  std::optional<std::string> result;
  Lookup(db, statements->find, path, key, [&](sqlite3_stmt* row) {
    if (sqlite3_column_int(row, 0) != static_cast<int>(Kind::String) || sqlite3_column_type(row, 1) != SQLITE_TEXT) {
      return;
    }
    const unsigned char* text = sqlite3_column_text(row, 1);
    if (text == nullptr) {
      Log::Error("Settings: reading '{}' from {} failed: {}", key, NameOf(path), Describe(db, sqlite3_errcode(db)));
      return;
    }
    result.emplace(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
  });
  return result;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
  if (statements == nullptr) {
    Log::Error("Settings: no store to write '{}' to", key);
    return false;
  }
  return Put(db, statements->put, path, key, Kind::Int, [value](Run& run) { return run.BindInt(3, value); });
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
  if (statements == nullptr) {
    Log::Error("Settings: no store to write '{}' to", key);
    return false;
  }
  return Put(db, statements->put, path, key, Kind::Float,
             [value](Run& run) { return run.BindDouble(3, static_cast<double>(value)); });
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (statements == nullptr) {
    Log::Error("Settings: no store to write '{}' to", key);
    return false;
  }
  return Put(db, statements->put, path, key, Kind::String, [value](Run& run) { return run.BindText(3, value); });
}

bool SettingsStore::HasKey(std::string_view key) const {
  if (statements == nullptr) return false;
  Run run(statements->has);
  int code = run.BindText(1, key);
  if (code == SQLITE_OK) code = run.Step();
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) {
    Log::Error("Settings: looking up '{}' in {} failed: {}", key, NameOf(path), Describe(db, code));
  }
  return false;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (statements == nullptr) {
    Log::Error("Settings: no store to delete '{}' from", key);
    return false;
  }
  Run run(statements->remove);
  return Commit(db, path, "deleting", key, run, run.BindText(1, key));
}

bool SettingsStore::DeleteAll() {
  if (statements == nullptr) {
    Log::Error("Settings: no store to clear");
    return false;
  }
  Run run(statements->removeAll);
  const int code = run.Step();
  if (code == SQLITE_DONE) return true;
  Log::Error("Settings: deleting every key in {} failed: {}", NameOf(path), Describe(db, code));
  return false;
}

}  // namespace tumble
