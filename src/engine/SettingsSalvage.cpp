#include "engine/SettingsSalvage.h"

#include "engine/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tumble {

namespace {

// Each split of an unreadable stretch costs two seeks; this bounds the work on a file with many bad
// pages to well under a second while still finding good pages between a few bad ones.
constexpr int kMaxSplits = 256;

// An immutable open reads the bytes as they are: no locks, no journal replayed, nothing written.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '.' || c == '_' || c == '-';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri + "?immutable=1";
}

// A key strictly between `low` and `high` in SQLite's byte order (none for `high`: above every text),
// or none when no key of reasonable length lies between. Reads the bytes as base-256 fractions and
// takes their mean with one digit more than either has, so the result lies strictly inside.
std::optional<std::string> KeyBetween(const std::string& low, const std::optional<std::string>& high) {
  const std::size_t digits = std::max(low.size(), high ? high->size() : 0) + 1;
  std::vector<unsigned> sum(digits, 0);
  for (std::size_t i = 0; i < digits; ++i) {
    const unsigned a = i < low.size() ? static_cast<unsigned char>(low[i]) : 0u;
    const unsigned b = high ? (i < high->size() ? static_cast<unsigned char>((*high)[i]) : 0u) : 0u;
    sum[i] = a + b;
  }
  unsigned carry = high ? 0u : 1u;  // "above every text" is the fraction 1.0
  for (std::size_t i = digits; i-- > 0;) {
    sum[i] += carry;
    carry = sum[i] >> 8;
    sum[i] &= 0xFF;
  }
  std::string middle(digits, '\0');
  unsigned remainder = carry;
  for (std::size_t i = 0; i < digits; ++i) {
    const unsigned value = remainder * 256 + sum[i];
    middle[i] = static_cast<char>(value / 2);
    remainder = value % 2;
  }
  // Trailing zero bytes make a longer key of the same fraction; the shortest one orders the same way.
  while (!middle.empty() && middle.back() == '\0') middle.pop_back();
  if (middle <= low || (high && middle >= *high)) return std::nullopt;
  return middle;
}

// Binds a key range [low, high) to parameters 1 and 2; an empty blob above every text stands for none.
int BindRange(sqlite3_stmt* statement, const std::string& low, const std::optional<std::string>& high) {
  int code = sqlite3_bind_text64(statement, 1, low.data(), low.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) return code;
  if (high) return sqlite3_bind_text64(statement, 2, high->data(), high->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return sqlite3_bind_zeroblob(statement, 2, 0);
}

class Salvager {
public:
  Salvager(sqlite3_stmt* ascending, sqlite3_stmt* descending, const KeepSettingsRow& keepRow, SalvageCount& counted)
      : up(ascending), down(descending), keep(keepRow), count(counted) {}

  /// Reads [low, high) from both ends, then splits what lay between the two stops.
  void Read(const std::string& low, const std::optional<std::string>& high) {
    std::optional<std::string> last;
    if (Scan(up, low, high, last)) return;
    const std::string lower = last ? *last + '\0' : low;  // the next key after the last one read
    std::optional<std::string> first;
    if (Scan(down, lower, high, first)) return;
    const std::optional<std::string> upper = first ? first : high;
    if (splits >= kMaxSplits) return;
    ++splits;
    const std::optional<std::string> middle = KeyBetween(lower, upper);
    if (!middle) return;
    Read(lower, middle);
    Read(*middle, upper);
  }

private:
  // Hands rows of [low, high) to `keep` in the statement's order; `edge` ends as the key of the last row
  // read. True when the range was read to its end, false when a page could not be read.
  bool Scan(sqlite3_stmt* statement, const std::string& low, const std::optional<std::string>& high,
            std::optional<std::string>& edge) {
    sqlite3_reset(statement);
    if (BindRange(statement, low, high) != SQLITE_OK) return false;
    for (;;) {
      const int code = sqlite3_step(statement);
      if (code == SQLITE_DONE) return true;
      if (code != SQLITE_ROW) return false;
      const unsigned char* text = sqlite3_column_text(statement, 0);
      if (sqlite3_column_type(statement, 0) != SQLITE_TEXT || text == nullptr) {
        ++count.rejected;
        continue;
      }
      edge.emplace(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
      if (keep(*edge, sqlite3_column_value(statement, 1), sqlite3_column_value(statement, 2))) {
        ++count.carried;
      } else {
        ++count.rejected;
      }
    }
  }

  sqlite3_stmt* up;
  sqlite3_stmt* down;
  const KeepSettingsRow& keep;
  SalvageCount& count;
  int splits = 0;
};

// Rows the file's pages say the table holds, with the corrupted pages counted at the mean of the rest.
void EstimateLost(sqlite3* db, SalvageCount& count) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT sum(ncell), sum(pagetype = 'corrupted'), sum(pagetype != 'corrupted') "
                         "FROM dbstat WHERE name = 'settings'",
                         -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
    const std::int64_t cells = sqlite3_column_int64(statement, 0);
    const std::int64_t corrupted = sqlite3_column_int64(statement, 1);
    const std::int64_t readable = std::max<std::int64_t>(1, sqlite3_column_int64(statement, 2));
    const std::int64_t expected = cells + corrupted * cells / readable;
    count.damagedPages = static_cast<int>(corrupted);
    count.lost = static_cast<int>(std::max<std::int64_t>(count.rejected, expected - count.carried));
  }
  sqlite3_finalize(statement);
}

}  // namespace

SalvageCount SalvageSettings(const std::filesystem::path& damaged, const KeepSettingsRow& keep) {
  SalvageCount count;
  sqlite3* db = nullptr;
  const std::string uri = ImmutableUri(damaged);
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    Log::Debug("Settings: cannot read {} to salvage it: {}", damaged.string(),
               db != nullptr ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    return count;
  }
  // Lets SQLite read a file shorter than its header claims (a cut-off copy) instead of refusing it whole;
  // the connection is read-only, so nothing is ever written through it.
  if (sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Debug("Settings: salvaging {} without writable_schema: {}", damaged.string(), sqlite3_errmsg(db));
  }
  sqlite3_stmt* up = nullptr;
  sqlite3_stmt* down = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings WHERE key >= ?1 AND key < ?2 ORDER BY key", -1,
                         &up, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db,
                         "SELECT key, kind, value FROM settings WHERE key >= ?1 AND key < ?2 ORDER BY key DESC", -1,
                         &down, nullptr) == SQLITE_OK) {
    Salvager(up, down, keep, count).Read(std::string(), std::nullopt);
  } else {
    // Without a readable schema there is no table to read rows from.
    Log::Debug("Settings: no table to salvage in {}: {}", damaged.string(), sqlite3_errmsg(db));
  }
  sqlite3_finalize(up);
  sqlite3_finalize(down);
  EstimateLost(db, count);
  sqlite3_close(db);
  return count;
}

}  // namespace tumble
