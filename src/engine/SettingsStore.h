#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tumble {

/// The persistent settings store: a map from string keys to 32-bit integers, floats or strings, kept in
/// one SQLite file. It is where all progress lives, so every write is committed (and synced) before it
/// returns: a process killed at any moment loses no write that had returned. Keys and values only ever
/// reach SQLite as bound parameters.
///
/// A key holds one kind of value at a time; reading it as another kind yields the fallback, as reading
/// an absent key does. Use one store from one thread.
class SettingsStore {
public:
  /// Opens the store at `path`, creating the file and its folder when missing. Opening takes no write
  /// lock unless the schema must be created, so another process reading the store does not stop it; a
  /// busy store is waited for on each write.
  /// - A non-empty file that is not a readable store (garbage, damaged pages, another program's schema) is
  ///   renamed aside (never overwritten) and a fresh store is started; when the file was one of ours,
  ///   every row that can still be read is carried over. One warning names both files and the counts.
  /// - A store written by a newer version, or holding objects this one does not know, and a file that
  ///   cannot be written (read-only, immutable, in a read-only folder) are read as they are into memory
  ///   and never changed: one warning at opening says progress will not be saved, and why.
  /// - When no file can be used at all, the store lives in memory and an error says so.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& path);
  /// A store that lives in memory only (tests, or when no file can be used).
  static std::unique_ptr<SettingsStore> InMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  /// The string under `key`, or none when the key is absent or holds another kind.
  std::optional<std::string> FindString(std::string_view key) const;

  /// Each write is durable when it returns true; false means it was not stored (logged). A write of
  /// another kind replaces the key's value and kind.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  /// True when `key` holds a value of any kind.
  bool HasKey(std::string_view key) const;
  /// True when `key` is gone afterwards (also when it was absent); false when the delete failed (logged).
  bool DeleteKey(std::string_view key);
  /// Removes every key; false when that failed (logged) and nothing was removed.
  bool DeleteAll();
  /// Nothing to do: every write is already on disk. Kept for callers that save explicitly.
  void Save() {}

  /// The file behind the store; empty for an in-memory store.
  const std::filesystem::path& Path() const { return path; }

private:
  struct Statements;
  struct Connection;
  SettingsStore(sqlite3* openDb, std::unique_ptr<Statements> prepared, std::filesystem::path file);
  /// Opens, checks and prepares the database at `path` (in memory when `path` is empty).
  static Connection Connect(const std::filesystem::path& path);
  /// Wraps an open, checked database; null (with `problem` set) when its statements don't prepare.
  static std::unique_ptr<SettingsStore> Prepare(sqlite3* db, const std::filesystem::path& path, std::string& problem);
  /// Carries every readable row of the damaged store at `damaged` into this one, in one transaction.
  std::string CarryOver(const std::filesystem::path& damaged);

  sqlite3* db = nullptr;                     // owned; null only when even memory could not be opened
  std::unique_ptr<Statements> statements;    // prepared once, reused by every call; null with db
  std::filesystem::path path;                // empty when in memory
};

}  // namespace tumble
