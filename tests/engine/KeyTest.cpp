/*
 * Checks that KeyName and KeyFromName are inverses of each other, first against a fixed list of
 * spellings and then over the whole enum, and that other text or values give no key or an empty
 * name.
 */
#include "engine/Key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tumble {
namespace {

struct NamedKey {
  Key key;
  std::string_view name;
};

// The first and last of each group, so a table shifted by one shows here.
constexpr NamedKey kNamedKeys[] = {
    {Key::A, "a"},
    {Key::Z, "z"},
    {Key::Digit0, "0"},
    {Key::Digit9, "9"},
    {Key::Space, "space"},
    {Key::Enter, "enter"},
    {Key::Escape, "escape"},
    {Key::Tab, "tab"},
    {Key::Backspace, "backspace"},
    {Key::LeftShift, "left shift"},
    {Key::RightShift, "right shift"},
    {Key::LeftControl, "left control"},
    {Key::RightControl, "right control"},
    {Key::LeftAlt, "left alt"},
    {Key::RightAlt, "right alt"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::F1, "f1"},
    {Key::F11, "f11"},
    {Key::F12, "f12"},
};

TEST(KeyTest, NamesMatchTheirKeys) {
  for (const NamedKey& entry : kNamedKeys) {
    SCOPED_TRACE(std::string(entry.name));
    EXPECT_EQ(KeyName(entry.key), entry.name);
    EXPECT_EQ(KeyFromName(entry.name), entry.key);
  }
}

// The fixed list pins chosen spellings; this loop covers the rest, where two keys sharing a name
// would make one of them unreachable by name.
TEST(KeyTest, EveryKeyHasAUniqueNameThatReadsBack) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const Key key = static_cast<Key>(i);
    const std::string_view name = KeyName(key);
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(seen.insert(name).second) << "duplicate name";
    EXPECT_EQ(KeyFromName(name), key);
  }
  // Values outside the enum get an empty name, and empty text reads back as no key, so the two
  // never meet.
  EXPECT_EQ(KeyName(Key::Count), "");
  EXPECT_EQ(KeyName(static_cast<Key>(200)), "");
}

TEST(KeyTest, NamesReadInAnyCase) {
  EXPECT_EQ(KeyFromName("SPACE"), Key::Space);
  EXPECT_EQ(KeyFromName("Left Shift"), Key::LeftShift);
  EXPECT_EQ(KeyFromName("F11"), Key::F11);
  EXPECT_EQ(KeyFromName("A"), Key::A);
  EXPECT_EQ(KeyFromName("rIGHT cONTROL"), Key::RightControl);
}

TEST(KeyTest, OtherTextNamesNoKey) {
  // Only letter case is forgiven. Spaces must match exactly, inside and at the ends, and digits
  // are single characters, so "10" is no key.
  for (const std::string_view text : {"", "leftshift", "left  shift", " space", "space ", "f13", "f0", "ctrl",
                                       "aa", "left_shift", "10"}) {
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(KeyFromName(text), std::nullopt);
  }
}

}  // namespace
}  // namespace tumble
