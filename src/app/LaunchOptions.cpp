#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#ifndef TUMBLE_VERSION
#define TUMBLE_VERSION "dev"
#endif

namespace tumble {

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::filesystem::path DefaultDataDir(std::optional<std::string> (*environment)(const char*)) {
  if (auto xdg = environment("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "tumble";
  if (auto home = environment("HOME")) return std::filesystem::path(*home) / ".local" / "share" / "tumble";
  return std::filesystem::path(".tumble");
}

std::variant<LaunchOptions, LaunchExit> ParseLaunchOptions(const std::vector<std::string>& args,
                                                           std::optional<std::string> (*environment)(const char*)) {
  LaunchOptions options;
  CLI::App app("Tumble: a small physics party game of puppet characters.", "tumble");
  app.set_version_flag("--version", std::string("tumble ") + TUMBLE_VERSION);
  app.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s per frame, as fast as possible");
  std::uint64_t frames = 0;
  CLI::Option* framesOption =
      app.add_option("--frames", frames, "Exit after N frames (a headless run without it goes on until interrupted)")
          ->check(CLI::PositiveNumber);
  app.add_option("--seed", options.seed, "Seed of the game's random source: same build, seed and input, same game");
  std::string dataDir;
  CLI::Option* dataDirOption =
      app.add_option("--data-dir", dataDir, "Folder of the saved progress (default $XDG_DATA_HOME/tumble, else ~/.local/share/tumble)");
  app.add_option("--scene", options.scene, "Start in this scene instead of the game's first one");
  app.add_flag("--autoplay", options.autoplay,
               "A bot plays the human's side through the real input path: it taps PLAY, steers the joystick "
               "and plays again from the result page. Without it nobody starts the match, so a headless run "
               "waits in Idle until --frames runs out");
  app.add_option("--report", options.report,
                 "At the match's end (or when --frames runs out) write a JSON summary of the match to FILE, or "
                 "to stdout for '-'; a headless run then ends with the match")
      ->type_name("FILE|-");
  app.add_flag("--vsync,!--no-vsync", options.vsync,
               "Swap frames in step with the display (the default); without it a windowed run keeps to the "
               "game's frame rate by the clock");
  std::string padMappings;
  CLI::Option* padMappingsOption = app.add_option(
      "--pad-mappings", padMappings,
      "Add the game controller mappings in FILE (SDL's format, one a line) to the built-in ones")
      ->type_name("FILE");
  std::string screenshot;
  CLI::Option* screenshotOption =
      app.add_option("--screenshot", screenshot,
                     "Render in a window until --frames runs out, save the last frame as a PNG in FILE and exit; "
                     "the game then steps 1/60 s a frame whatever the clock, so that a seed and a frame "
                     "number name one moment of a run")
          ->type_name("FILE")
          ->needs(framesOption)
          ->excludes("--headless");
  app.footer("Exit status: 0 when the run ends normally, 2 for a bad command line or an unknown scene, 1 when the "
             "window cannot be opened or the report or screenshot cannot be written.");

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 consumes from the back
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return LaunchExit{0, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return LaunchExit{0, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return LaunchExit{2, std::string("tumble: ") + error.what() + "\nRun 'tumble --help' for the options.\n"};
  }
  if (framesOption->count() > 0) options.frames = frames;
  if (padMappingsOption->count() > 0) options.padMappings = padMappings;
  if (screenshotOption->count() > 0) options.screenshot = screenshot;
  options.dataDir = dataDirOption->count() > 0 ? std::filesystem::path(dataDir) : DefaultDataDir(environment);
  return options;
}

}  // namespace tumble
