/*
 * Turns the argument list into filled LaunchOptions, or into a LaunchExit with the status and text
 * to end on; printing and exiting are left to the caller. ParseLaunchOptions describes the options
 * to a CLI11 parser, whose validators turn bad values away before they are stored. Plain values go
 * straight into the struct, while those whose absence must stay visible go through locals and are
 * copied after the parse. The environment is reached through a function pointer, and only when no
 * data folder was given.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <exception>

#ifndef TUMBLE_VERSION
// A build that defines no version answers --version with "tumble dev".
#define TUMBLE_VERSION "dev"
#endif

namespace tumble {

namespace {

/// Option names without the defaults CLI11 appends to flags (`--vsync,--no-vsync{false}`), which read as
/// noise in the help.
class PlainFormatter : public CLI::Formatter {
public:
  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    std::string name = CLI::Formatter::make_option_name(option, positional);
    // In "--vsync,--no-vsync{false}" the brace is at 18 and its partner at 24, so 24 - 18 + 1 = 7
    // characters go. Only the first pair is removed.
    if (const auto brace = name.find('{'); brace != std::string::npos) name.erase(brace, name.find('}', brace) - brace + 1);
    return name;
  }
};

/// A whole number above 0, in plain words when it is not.
const CLI::Validator kAboveZero(
    [](std::string& value) -> std::string {
      std::uint64_t number = 0;
      // For an unsigned number from_chars takes digits only, so "-5", "+5" and " 5" fail at once.
      // "12x" parses as 12 but stops short of the end, which the test below catches, as it does a
      // number too large for 64 bits.
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
      if (error != std::errc() || end != value.data() + value.size() || number == 0) {
        return "must be a whole number above 0, not '" + value + "'";
      }
      return {};
    },
    "N");

// An empty report or scene in LaunchOptions means that none was given, so an explicitly empty
// argument is refused instead of being silently taken for that.
const CLI::Validator kNotEmpty(
    [](std::string& value) -> std::string { return value.empty() ? "must not be empty" : std::string(); }, "");

// Uses the same ParseQuality that later converts the value, so whatever passes here also converts
// there.
const CLI::Validator kQualityName(
    [](std::string& value) -> std::string {
      return ParseQuality(value) ? std::string() : "must be low or high, not '" + value + "'";
    },
    "");

std::string SceneList(std::span<const std::string_view> scenes) {
  std::string list;
  for (const std::string_view scene : scenes) {
    if (!list.empty()) list += ", ";
    list += scene;
  }
  return list;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  // Copied because the storage behind getenv may change with a later change to the environment.
  return std::string(value);
}

// XDG_DATA_HOME=/data gives /data/tumble; with only HOME=/data it is /data/.local/share/tumble.
// The lookup decides what counts as unset: ProcessEnvironment skips empty values, so an empty
// XDG_DATA_HOME falls through to HOME.
std::filesystem::path DefaultDataDir(std::optional<std::string> (*environment)(const char*)) {
  if (auto xdg = environment("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "tumble";
  if (auto home = environment("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "tumble";
  // With neither variable the folder is relative, so it depends on where the program was started.
  return std::filesystem::path(".tumble");
}

std::variant<LaunchOptions, LaunchExit> ParseLaunchOptions(const std::vector<std::string>& args,
                                                           std::optional<std::string> (*environment)(const char*),
                                                           std::span<const std::string_view> scenes) {
  // CLI11 keeps references to these fields and to the locals below and writes to them during the
  // parse, so they must all live until it is over.
  LaunchOptions options;
  CLI::App app("Tumble: a small physics party game of puppet characters.", "tumble");
  app.formatter(std::make_shared<PlainFormatter>());
  app.set_version_flag("--version", std::string("tumble ") + TUMBLE_VERSION);
  app.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s per frame, as fast as possible");
  std::uint64_t frames = 0;
  CLI::Option* framesOption =
      app.add_option("--frames", frames, "Exit after N frames (a headless run without it goes on until interrupted)")
          ->type_name("N")
          ->check(kAboveZero);
  std::uint32_t seed = 0;
  CLI::Option* seedOption = app.add_option(
      "--seed", seed,
      "Seed of the game's random source: same build, seed and input, same game. Without it the seed comes from "
      "the clock, and the log and the report say which it was");
  std::string dataDir;
  CLI::Option* dataDirOption =
      app.add_option("--data-dir", dataDir,
                     "Folder of the saved progress (default $XDG_DATA_HOME/tumble, else ~/.local/share/tumble)")
          ->type_name("DIR")
          ->check(kNotEmpty);
  // The scene names only feed the help text. A name that is not among them still parses, so
  // checking it is up to the caller.
  app.add_option("--scene", options.scene,
                 scenes.empty() ? std::string("Start in this scene instead of the game's first one")
                                : "Start in this scene instead of the game's first one: " + SceneList(scenes))
      ->type_name("NAME")
      ->check(kNotEmpty);
  CLI::Option* autoplayOption = app.add_flag(
      "--autoplay", options.autoplay,
      "A bot plays the human's side through the real input path: it follows the tutorial's guide, taps "
      "PLAY, steers the joystick and plays again from the result page. Without it nobody gets through the "
      "tutorial or starts the match, so a headless run waits until --frames runs out");
  // The range applies only to a value that was given, so the default of 0, nobody joins, stays
  // possible but cannot be typed. Without --autoplay the option is a parse error, whichever order
  // the two come in.
  app.add_option("--players", options.players,
                 "With --autoplay: N local players (1 to 4) join on the start page, each a bot on its own "
                 "device (the keyboard's left half, its right half, then scripted pads), and play the match")
      ->type_name("N")
      ->check(CLI::Range(1, 4).description(""))
      ->needs(autoplayOption);
  app.add_option("--report", options.report,
                 "At the first match's end (or when the run ends before it) write a JSON summary of the match to "
                 "FILE, or to stdout for '-'. A headless run ends with that match; a windowed one plays on")
      ->type_name("FILE|-")
      ->check(kNotEmpty);
  // The "!" makes --no-vsync store false in the same field; with neither flag the field keeps its
  // default of true.
  app.add_flag("--vsync,!--no-vsync", options.vsync,
               "Swap frames in step with the display (the default); without it a windowed run keeps to the "
               "game's frame rate by the clock");
  std::string padMappings;
  CLI::Option* padMappingsOption = app.add_option(
      "--pad-mappings", padMappings,
      "Add the game controller mappings in FILE (SDL's format, one a line) to the built-in ones")
      ->type_name("FILE")
      ->check(kNotEmpty);
  std::string screenshot;
  // Since --frames is required, there is a last frame to save. The exclusion looks --headless up
  // by name, so that flag has to be added before this option.
  CLI::Option* screenshotOption =
      app.add_option("--screenshot", screenshot,
                     "Render in a window until --frames runs out, save the last frame as a PNG in FILE and exit; "
                     "the game then steps 1/60 s a frame whatever the clock, so that a seed and a frame "
                     "number name one moment of a run")
          ->type_name("FILE")
          ->check(kNotEmpty)
          ->needs(framesOption)
          ->excludes("--headless");
  app.add_flag("--no-ads", options.noAds,
               "Turn the promotion cards off for this run: no banner and no full-screen card. A stored "
               "setting does it for good: the integer 1 under 'AdsOff' in the data folder's settings.db");
  app.add_flag("--mute", options.mute,
               "No sound for this run; M toggles it while playing (and keeps the choice in the settings store)");
  app.add_flag("--video-test", options.videoTest,
               "Play the soccer match as a demonstration for recording: 120 s, the score and the clock hidden, "
               "the player's character changing to the next one of the catalogue every 20 s");
  std::string quality;
  CLI::Option* qualityOption =
      app.add_option("--quality", quality,
                     "How the window draws: high (4x multisampling, a 2048x2048 shadow map) or low (no "
                     "multisampling, shading straight into the window over a shadow map sized to it: the same "
                     "picture with harder edges, for about half the work). Default: the stored RenderQuality "
                     "setting if there is one, else low on a software renderer such as llvmpipe and high otherwise")
          ->type_name("low|high")
          ->check(kQualityName);
  app.footer("Paths are relative to the folder the command was typed in.\n"
             "Exit status: 0 when the run ends normally, 2 for a bad command line or an unknown scene, 1 when "
             "there is no display (without --headless), the window cannot be opened or the report or screenshot "
             "cannot be written, 130 when interrupted (Ctrl+C; the report is still written).");

  // The copy also leaves the caller's arguments alone, as the parse empties the vector it is
  // given. {"--frames", "60"} is passed as {"60", "--frames"}.
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 consumes from the back
  // The handlers run from the most derived type to the least: the help and version requests are
  // themselves ParseErrors, so catching that first would turn them into failures with status 2.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return LaunchExit{0, app.help()};
  } catch (const CLI::CallForVersion& version) {
    // The exception's message is the version string set above, which has no line end of its own.
    return LaunchExit{0, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return LaunchExit{2, std::string("tumble: ") + error.what() + "\nRun 'tumble --help' for the options.\n"};
  } catch (const std::exception& error) {
    // CLI11 reads a flag's value (--no-vsync=N) with std::stoll, whose range errors it lets through.
    return LaunchExit{2, std::string("tumble: a value on the command line is out of range (") + error.what() +
                             ")\nRun 'tumble --help' for the options.\n"};
  }
  // The count, not the value, tells whether an option was given: --seed 0 sets a seed of 0, while
  // leaving it out keeps the field unset so that the clock can choose.
  if (framesOption->count() > 0) options.frames = frames;
  if (seedOption->count() > 0) options.seed = seed;
  if (padMappingsOption->count() > 0) options.padMappings = padMappings;
  if (screenshotOption->count() > 0) options.screenshot = screenshot;
  // Cannot come out unset here, because the validator has already refused names that ParseQuality
  // does not know.
  if (qualityOption->count() > 0) options.quality = ParseQuality(quality);
  options.dataDir = dataDirOption->count() > 0 ? std::filesystem::path(dataDir) : DefaultDataDir(environment);
  return options;
}

}  // namespace tumble
