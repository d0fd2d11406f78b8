#pragma once

#include "render/RenderQuality.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tumble {

/// What the command line asked for.
struct LaunchOptions {
  bool headless = false;               ///< no window; frames advance at a fixed 1/60 s as fast as possible
  std::optional<std::uint64_t> frames; ///< exit after this many frames
  std::optional<std::uint32_t> seed;   ///< seeds the game's random source; unset: drawn from the clock
  std::filesystem::path dataDir;       ///< folder of the settings store
  std::string scene;                   ///< first scene; empty: the game's own first scene
  bool autoplay = false;               ///< a bot plays the human's side through the input path
  std::size_t players = 0;             ///< with autoplay: local players, each a bot on its own device; 0: none join
  std::string report;                  ///< write the match summary as JSON here at its end; "-": stdout
  bool vsync = true;                   ///< windowed runs swap in step with the display when it allows
  std::filesystem::path padMappings;   ///< extra game controller mappings; empty: SDL's built-in ones
  std::filesystem::path screenshot;    ///< after the last frame (--frames) save the window as this PNG
  bool noAds = false;                  ///< the promotion cards off for this run: no placement is ever ready
  bool mute = false;                   ///< no sound for this run (the stored setting stays as it is)
  bool videoTest = false;              ///< the soccer match as a demonstration run
  std::optional<RenderQuality> quality;  ///< unset: the stored setting, else low on a software renderer
};

/// The command line ended the program before it started: help or version text (exit 0) or an error (exit 2).
struct LaunchExit {
  int status = 0;
  std::string text;  ///< for stdout when the status is 0, for stderr otherwise
};

/// Parses `args` (without the program name). `environment` looks up variables (XDG_DATA_HOME, HOME);
/// `scenes` are listed in the help.
std::variant<LaunchOptions, LaunchExit> ParseLaunchOptions(const std::vector<std::string>& args,
                                                           std::optional<std::string> (*environment)(const char*),
                                                           std::span<const std::string_view> scenes = {});

/// The data folder when none is given: $XDG_DATA_HOME/tumble, else ~/.local/share/tumble.
std::filesystem::path DefaultDataDir(std::optional<std::string> (*environment)(const char*));

/// Reads a variable of the process environment; empty values count as unset.
std::optional<std::string> ProcessEnvironment(const char* name);

}  // namespace tumble
