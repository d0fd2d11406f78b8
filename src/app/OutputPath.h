#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tumble {

/// Why a file the run will write at its end (the report, the screenshot) cannot be written there, or
/// nothing when it can: an existing path must be a regular file (or a device such as /dev/null) the user
/// may write; a new one needs a folder that exists and takes new files. Checked before the run, so that a bad path fails at once.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& path);

}  // namespace tumble
