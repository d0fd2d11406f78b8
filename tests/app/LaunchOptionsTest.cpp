/*
 * Checks the parser that turns command line arguments into either a set of options or an exit with
 * a status and a text. The parser gets its environment through a lookup function, so the tests
 * pass made-up ones and do not depend on the machine they run on. Tables cover the accepted
 * spellings, the defaults and the rejected input; a list of scene names can be passed in for the
 * help text.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

namespace tumble {
namespace {

// An environment with both variables set, so that a test can tell which one the parser prefers.
std::optional<std::string> WithXdg(const char* name) {
  if (std::string_view(name) == "XDG_DATA_HOME") return std::string("/xdg");
  if (std::string_view(name) == "HOME") return std::string("/home/player");
  return std::nullopt;
}

// An environment without XDG_DATA_HOME, which forces the fallback to the home folder.
std::optional<std::string> WithHomeOnly(const char* name) {
  if (std::string_view(name) == "HOME") return std::string("/home/player");
  return std::nullopt;
}

// Gives the options in one go with values that differ from the defaults, so that one the parser
// drops shows up as its default. XDG_DATA_HOME is set as well, which shows that --data-dir wins
// over the environment.
TEST(LaunchOptions, ParsesEveryOption) {
  const auto parsed = ParseLaunchOptions(
      {"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/save", "--scene", "GamePlayScene",
       "--autoplay", "--report", "-", "--no-vsync", "--pad-mappings", "/tmp/pads.txt", "--no-ads",
       "--mute", "--video-test"},
      &WithXdg);
  ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
  const auto& options = std::get<LaunchOptions>(parsed);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 120u);
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/save"));
  EXPECT_EQ(options.scene, "GamePlayScene");
  EXPECT_TRUE(options.autoplay);
  EXPECT_EQ(options.report, "-");
  EXPECT_FALSE(options.vsync);
  EXPECT_EQ(options.padMappings, std::filesystem::path("/tmp/pads.txt"));
  EXPECT_TRUE(options.noAds);
  EXPECT_TRUE(options.mute);
  EXPECT_TRUE(options.videoTest);
}

// The two flags may be given together, and the last one counts: "--vsync --no-vsync" is off and
// the reverse is on.
TEST(LaunchOptions, VsyncIsOnUnlessTurnedOff) {
  const struct {
    std::vector<std::string> args;
    bool vsync;
  } cases[] = {
      {{}, true},
      {{"--vsync"}, true},
      {{"--no-vsync"}, false},
      {{"--vsync", "--no-vsync"}, false},
      {{"--no-vsync", "--vsync"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto parsed = ParseLaunchOptions(c.args, &WithXdg);
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    EXPECT_EQ(std::get<LaunchOptions>(parsed).vsync, c.vsync);
  }
}

// No option gives an empty value rather than a default quality, so the caller can still tell that
// nothing was asked for.
TEST(LaunchOptions, QualityIsLowHighOrLeftToTheRenderer) {
  const struct {
    std::vector<std::string> args;
    std::optional<RenderQuality> quality;
  } cases[] = {
      {{}, std::nullopt},
      {{"--quality", "low"}, RenderQuality::Low},
      {{"--quality", "high"}, RenderQuality::High},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto parsed = ParseLaunchOptions(c.args, &WithXdg);
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    EXPECT_EQ(std::get<LaunchOptions>(parsed).quality, c.quality);
  }
}

// 0 stands for "not given", as the option itself takes 1 to 4. The last row puts --players before
// --autoplay: the one needs the other, but in any order.
TEST(LaunchOptions, PlayersAreNoneUnlessAutoplayAsksForOneToFour) {
  const struct {
    std::vector<std::string> args;
    std::size_t players;
  } cases[] = {
      {{"--autoplay"}, 0},
      {{"--autoplay", "--players", "1"}, 1},
      {{"--players", "4", "--autoplay"}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto parsed = ParseLaunchOptions(c.args, &WithXdg);
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    EXPECT_EQ(std::get<LaunchOptions>(parsed).players, c.players);
  }
}

TEST(LaunchOptions, DefaultsComeFromTheEnvironment) {
  // std::get throws if the parser returned an exit instead, so an unexpected error fails the test
  // without a separate check.
  const auto xdg = std::get<LaunchOptions>(ParseLaunchOptions({}, &WithXdg));
  EXPECT_FALSE(xdg.headless);
  EXPECT_FALSE(xdg.frames.has_value());
  // The variable's folder comes first, with the program's own folder below it, although HOME is
  // set too.
  EXPECT_EQ(xdg.dataDir, std::filesystem::path("/xdg/tumble"));
  EXPECT_TRUE(xdg.scene.empty());
  EXPECT_FALSE(xdg.autoplay);
  EXPECT_TRUE(xdg.report.empty());
  EXPECT_TRUE(xdg.vsync);
  EXPECT_TRUE(xdg.padMappings.empty());
  EXPECT_FALSE(xdg.noAds) << "the promotion cards are on unless turned off";
  EXPECT_FALSE(xdg.mute) << "sound is on unless muted";
  EXPECT_FALSE(xdg.videoTest);
  const auto home = std::get<LaunchOptions>(ParseLaunchOptions({}, &WithHomeOnly));
  EXPECT_EQ(home.dataDir, std::filesystem::path("/home/player/.local/share/tumble"));
}

// Help and version end with status 0 and bad input with 2. The text is searched for a fragment
// only, so the wording around it may change; rows that hold a whole message pin that message.
TEST(LaunchOptions, HelpVersionAndErrorsEndTheRun) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* fragment;
  } cases[] = {
      {{"--help"}, 0, "--data-dir"},
      {{"--help"}, 0, "gets through the tutorial"},
      {{"--report"}, 2, "--report"},
      {{"--version"}, 0, "tumble "},
      {{"--bogus"}, 2, "--bogus"},
      {{"--frames"}, 2, "--frames"},
      {{"--pad-mappings"}, 2, "--pad-mappings"},
      {{"--help"}, 0, "--no-vsync"},
      {{"--help"}, 0, "--no-ads"},
      {{"--help"}, 0, "--mute"},
      {{"--frames", "zero"}, 2, "--frames: must be a whole number above 0, not 'zero'"},
      {{"--frames", "0"}, 2, "--frames: must be a whole number above 0, not '0'"},
      {{"--frames", "-5"}, 2, "--frames: must be a whole number above 0, not '-5'"},
      {{"--frames", "12x"}, 2, "--frames: must be a whole number above 0, not '12x'"},
      {{"--seed", "-3"}, 2, "--seed"},
      {{"--scene", ""}, 2, "--scene: must not be empty"},
      {{"--data-dir", ""}, 2, "--data-dir: must not be empty"},
      {{"--report", ""}, 2, "--report: must not be empty"},
      {{"--pad-mappings", ""}, 2, "--pad-mappings: must not be empty"},
      {{"--screenshot", "", "--frames", "3"}, 2, "--screenshot: must not be empty"},
      {{"stray"}, 2, "stray"},
      {{"--quality", "ultra"}, 2, "--quality: must be low or high, not 'ultra'"},
      {{"--quality"}, 2, "--quality"},
      {{"--help"}, 0, "--quality low|high"},
      {{"--players", "2"}, 2, "--players requires --autoplay"},
      {{"--autoplay", "--players", "5"}, 2, "--players: Value 5 not in range 1 to 4"},
      {{"--autoplay", "--players", "0"}, 2, "--players: Value 0 not in range 1 to 4"},
      {{"--autoplay", "--players", "two"}, 2, "--players"},
      // Found by fuzzing: CLI11 let std::stoll's range error through, which ended the program.
      {{"--no-vsync=99999999999999999999"}, 2, "out of range"},
  };
  // The error rows get the scene list as well, so that they parse under the same conditions as the
  // help rows.
  const std::string_view scenes[] = {"FirstScene", "OtherScene"};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto parsed = ParseLaunchOptions(c.args, &WithXdg, scenes);
    // Checked before the std::get below, so that a row that parses after all fails with its
    // arguments in the trace and not with an exception.
    ASSERT_TRUE(std::holds_alternative<LaunchExit>(parsed));
    const auto& exit = std::get<LaunchExit>(parsed);
    EXPECT_EQ(exit.status, c.status);
    EXPECT_NE(exit.text.find(c.fragment), std::string::npos) << exit.text;
  }
}

TEST(LaunchOptions, TheHelpListsTheScenesAndShowsTheFlagsPlainly) {
  const std::string_view scenes[] = {"FirstScene", "OtherScene"};
  const auto parsed = ParseLaunchOptions({"--help"}, &WithXdg, scenes);
  ASSERT_TRUE(std::holds_alternative<LaunchExit>(parsed));
  const std::string& help = std::get<LaunchExit>(parsed).text;
  EXPECT_NE(help.find("FirstScene, OtherScene"), std::string::npos) << help;
  // The space at the end of the fragment matters: it shows that nothing is attached to the flag
  // names, such as a default value.
  EXPECT_NE(help.find("--vsync,--no-vsync "), std::string::npos) << help;
  EXPECT_EQ(help.find('{'), std::string::npos) << "no CLI11 defaults in braces: " << help;
}

// A seed of 0 is a real choice, so "not given" has to be an empty value and cannot be told by
// comparing with 0.
TEST(LaunchOptions, TheSeedIsUnsetUnlessGiven) {
  EXPECT_FALSE(std::get<LaunchOptions>(ParseLaunchOptions({}, &WithXdg)).seed.has_value());
  EXPECT_EQ(std::get<LaunchOptions>(ParseLaunchOptions({"--seed", "0"}, &WithXdg)).seed, 0u);
}

}  // namespace
}  // namespace tumble
