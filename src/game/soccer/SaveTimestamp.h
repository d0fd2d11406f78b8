#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tumble {

// Saved progress keeps times as the decimal text of a signed 64-bit integer: bits 0..61 count ticks of
// 100 ns since 0001-01-01 00:00:00 UTC, bits 62..63 are a kind marker, binary 01 for UTC.

/// A span of time in the saved timestamps' unit, 100 ns ticks.
using SaveTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// Ticks of 100 ns from 0001-01-01 00:00:00 UTC to the Unix epoch.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
/// The kind marker for UTC in bits 62..63; the only kind this program writes.
inline constexpr std::int64_t kUtcKindMarker = std::int64_t{1} << 62;
/// Bits 0..61 of a saved timestamp, which hold the ticks.
inline constexpr std::int64_t kTicksMask = kUtcKindMarker - 1;

/// Ticks of 100 ns since 0001-01-01 00:00:00 UTC, rounded down to a whole tick (also before 1970).
std::int64_t TicksFromTime(std::chrono::system_clock::time_point time);
/// The time `ticks` of 100 ns after 0001-01-01 00:00:00 UTC, saturated to the range the clock can hold
/// (about the years 1678 to 2262): earlier ticks give time_point::min(), later ones time_point::max().
std::chrono::system_clock::time_point TimeFromTicks(std::int64_t ticks);

/// The saved text for `time`: its ticks plus the UTC marker, in decimal.
std::string FormatSaveTimestamp(std::chrono::system_clock::time_point time);
/// The ticks in a saved text (its low 62 bits; the marker bits are ignored), or none when the text is
/// not a decimal signed 64-bit integer. ASCII white space around it and one leading + or - are allowed.
std::optional<std::int64_t> ParseSaveTimestampTicks(std::string_view text);
/// The time in a saved text, saturated like TimeFromTicks; none when the text is invalid.
std::optional<std::chrono::system_clock::time_point> ParseSaveTimestamp(std::string_view text);

}  // namespace tumble
