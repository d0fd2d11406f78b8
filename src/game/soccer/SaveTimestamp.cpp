#include "game/soccer/SaveTimestamp.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <system_error>

namespace tumble {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using Clock = std::chrono::system_clock;

// The clock's whole range, in ticks from the Unix epoch.
constexpr std::int64_t kMaxClockTicks = std::chrono::floor<Ticks>(Clock::duration::max()).count();
constexpr std::int64_t kMinClockTicks = std::chrono::ceil<Ticks>(Clock::duration::min()).count();

constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";

}  // namespace

std::int64_t TicksFromTime(Clock::time_point time) {
  return std::chrono::floor<Ticks>(time.time_since_epoch()).count() + kUnixEpochTicks;
}

Clock::time_point TimeFromTicks(std::int64_t ticks) {
  // Compared before subtracting: ticks - kUnixEpochTicks overflows near the lowest values.
  if (ticks < kMinClockTicks + kUnixEpochTicks) return Clock::time_point::min();
  if (ticks > kMaxClockTicks + kUnixEpochTicks) return Clock::time_point::max();
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(ticks - kUnixEpochTicks)));
}

std::string FormatSaveTimestamp(Clock::time_point time) {
  // Every time the clock holds is between 0 and 2^62 ticks, so the mask never drops anything.
  const std::int64_t stored = kUtcKindMarker | (TicksFromTime(time) & kTicksMask);
  char buffer[std::numeric_limits<std::int64_t>::digits10 + 3];
  const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), stored);
  return error == std::errc{} ? std::string(buffer, end) : std::string();
}

std::optional<std::int64_t> ParseSaveTimestampTicks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kAsciiSpace);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kAsciiSpace) - first + 1);
  // from_chars takes a '-' but not a '+'; after a '+' only digits may follow.
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & static_cast<std::uint64_t>(kTicksMask));
}

std::optional<Clock::time_point> ParseSaveTimestamp(std::string_view text) {
  const std::optional<std::int64_t> ticks = ParseSaveTimestampTicks(text);
  if (!ticks) return std::nullopt;
  return TimeFromTicks(*ticks);
}

}  // namespace tumble
