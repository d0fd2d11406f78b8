/*
 * Checks the conversion between clock times, 100 ns ticks and the decimal text kept in a save.
 * Formatting turns a time into ticks, adds a marker in the top two bits and prints the signed
 * 64-bit result. Parsing goes the other way: it reads the integer, masks the marker off and clamps
 * what the clock cannot hold.
 */
#include "game/soccer/SaveTimestamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tumble {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

const Clock::time_point kNewYear2020 = std::chrono::sys_days{std::chrono::year{2020} / 1 / 1};

// The text is the tick count with marker 01 on top, that is plus 2^62: 637134336000000000 +
// 4611686018427387904 = 5248820354427387904. The last two checks fix the tick count of the clock's
// epoch, 1970.
TEST(SaveTimestampTest, KnownTimeBothWays) {
  EXPECT_EQ(TicksFromTime(kNewYear2020), 637134336000000000);
  EXPECT_EQ(FormatSaveTimestamp(kNewYear2020), "5248820354427387904");
  EXPECT_EQ(ParseSaveTimestamp("5248820354427387904"), kNewYear2020);
  EXPECT_EQ(TicksFromTime(Clock::time_point{}), 621355968000000000);
  EXPECT_EQ(TimeFromTicks(621355968000000000), Clock::time_point{});
}

TEST(SaveTimestampTest, KeepsEveryTickAndDropsOnlyTheNanosecondsBelowOne) {
  const Clock::time_point time =
      std::chrono::sys_days{std::chrono::year{2024} / 2 / 29} + 13h + 45min + 7s + Ticks(1'234'567);
  EXPECT_EQ(ParseSaveTimestamp(FormatSaveTimestamp(time)), time);
  EXPECT_EQ(FormatSaveTimestamp(time + 99ns), FormatSaveTimestamp(time));
  EXPECT_EQ(TicksFromTime(time + 100ns), TicksFromTime(time) + 1);

  // Before 1970 a part-tick still rounds down, to the earlier tick.
  EXPECT_EQ(TicksFromTime(Clock::time_point{} - 50ns), 621355967999999999);
  EXPECT_EQ(ParseSaveTimestamp(FormatSaveTimestamp(Clock::time_point{} - 50ns)), Clock::time_point{} - 100ns);
}

// The 62 tick bits reach much further than the clock does, so both ends clamp instead of
// overflowing. The text "-1" has all bits set and so leaves the largest tick count after masking.
TEST(SaveTimestampTest, TicksBeyondTheClockSaturate) {
  EXPECT_EQ(TimeFromTicks(kTicksMask), Clock::time_point::max());
  EXPECT_EQ(TimeFromTicks(0), Clock::time_point::min());
  EXPECT_EQ(TimeFromTicks(INT64_MIN), Clock::time_point::min());
  EXPECT_EQ(TimeFromTicks(INT64_MAX), Clock::time_point::max());
  EXPECT_EQ(ParseSaveTimestamp("-1"), Clock::time_point::max());
  // The clock's own extremes still format and read back within one tick.
  EXPECT_LE(Clock::time_point::max() - *ParseSaveTimestamp(FormatSaveTimestamp(Clock::time_point::max())),
            Clock::duration(Ticks(1)));
  // Rounding down gives a tick that starts just before the clock's minimum, and clamping brings it
  // back, so this end returns exactly.
  EXPECT_EQ(ParseSaveTimestamp(FormatSaveTimestamp(Clock::time_point::min())), Clock::time_point::min());
}

TEST(SaveTimestampTest, RejectsWhatIsNotADecimalInt64) {
  // The whole text must be one integer. The two 19-digit entries lie one past either end of the
  // int64 range, and the last keeps its zero byte because its length is given.
  const std::string_view malformed[] = {
      "",
      "   ",
      "\t\n",
      "abc",
      "12a",
      "a12",
      "1 2",
      "0x10",
      "1.5",
      "1e5",
      "--1",
      "+-1",
      "-+1",
      "++1",
      "+",
      "-",
      "+ 1",
      "- 1",
      "9223372036854775808",
      "-9223372036854775809",
      "99999999999999999999999",
      "\u0661\u0662\u0663",  // Arabic-Indic digits
      "\u00a042",            // no-break space is not ASCII white space
      std::string_view("42\0", 3),
  };
  for (const std::string_view text : malformed) {
    SCOPED_TRACE(testing::Message() << '"' << text << '"');
    EXPECT_EQ(ParseSaveTimestampTicks(text), std::nullopt);
    EXPECT_EQ(ParseSaveTimestamp(text), std::nullopt);
  }
}

// ASCII white space around the number, a single sign and leading zeros are allowed. The same ticks
// come back under any marker: 637134336000000000 - 2^62 is the marker 11 entry.
TEST(SaveTimestampTest, AcceptsOddButValidIntegers) {
  struct Case {
    std::string_view text;
    std::int64_t ticks;
  };
  const Case cases[] = {
      {" 42 ", 42},
      {"\t\n+42\r\v\f", 42},
      {"0042", 42},
      {"-0", 0},
      {"+5248820354427387904", 637134336000000000},
      {"637134336000000000", 637134336000000000},     // marker 00
      {"-8586237700854775808", 637134336000000000},   // marker 10
      {"-3974551682427387904", 637134336000000000},   // marker 11
      {"-1", 4611686018427387903},                     // all 62 tick bits set
      {"9223372036854775807", 4611686018427387903},
      {"-9223372036854775808", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    EXPECT_EQ(ParseSaveTimestampTicks(c.text), c.ticks);
  }
  EXPECT_EQ(ParseSaveTimestamp(" -3974551682427387904 "), kNewYear2020);
}

}  // namespace
}  // namespace tumble
