#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

struct sqlite3_value;

namespace tumble {

/// What a salvage carried over and what it could not.
struct SalvageCount {
  int carried = 0;            ///< rows `keep` accepted
  int rejected = 0;           ///< rows read whole but refused by `keep` (a kind or value that makes no sense)
  std::optional<int> lost;    ///< rows estimated unreadable or refused; none when the file's pages can't say
  int damagedPages = 0;       ///< pages of the table SQLite reports as corrupted
};

/// Called for each row read: its key, its kind column and its value. Returns whether the row was kept.
using KeepSettingsRow = std::function<bool(std::string_view key, sqlite3_value* kind, sqlite3_value* value)>;

/// Reads every row of the `settings` table that can still be read from the damaged store at `damaged`,
/// without writing to it (it is opened immutable), and hands each to `keep`. A scan stops at the first
/// corrupted page, so the key range is read from both ends and the gap between is split and read again,
/// within a bounded number of seeks; only rows on damaged pages are missed.
SalvageCount SalvageSettings(const std::filesystem::path& damaged, const KeepSettingsRow& keep);

}  // namespace tumble
