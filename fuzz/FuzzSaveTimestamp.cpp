// The saved-timestamp parser on arbitrary text: it never crashes, and what it accepts formats back to a
// text that parses to the same ticks.
#include "game/soccer/SaveTimestamp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int64_t> ticks = tumble::ParseSaveTimestampTicks(text);
  const auto time = tumble::ParseSaveTimestamp(text);
  if (ticks.has_value() != time.has_value()) std::abort();
  if (!ticks) return 0;
  if (*ticks < 0 || *ticks > tumble::kTicksMask) std::abort();
  // Within the clock's range a time survives formatting and parsing again.
  const std::int64_t back = tumble::TicksFromTime(*time);
  if (*time != std::chrono::system_clock::time_point::min() && *time != std::chrono::system_clock::time_point::max()) {
    const auto again = tumble::ParseSaveTimestampTicks(tumble::FormatSaveTimestamp(*time));
    if (!again || *again != back) std::abort();
  }
  return 0;
}
