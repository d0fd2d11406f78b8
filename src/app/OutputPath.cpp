#include "app/OutputPath.h"

#include <fmt/format.h>
#include <unistd.h>

#include <system_error>

namespace tumble {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> WhyNotAFolderToFill(const fs::path& folder) {
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) return fmt::format("its folder '{}' does not exist", folder.string());
  if (!fs::is_directory(status)) return fmt::format("'{}' is not a folder", folder.string());
  if (access(folder.c_str(), W_OK | X_OK) != 0) return fmt::format("its folder '{}' takes no new files", folder.string());
  return std::nullopt;
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

}  // namespace

std::optional<std::string> WhyUnusable(const fs::path& path, PathUse use) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  const bool exists = fs::exists(status);
  if (use == PathUse::Folder) {
    if (exists) return fs::is_directory(status) ? std::nullopt : std::optional<std::string>("it is not a folder");
    // The missing folders are made on the way down from the nearest one that exists.
    fs::path above = FolderOf(path);
    while (!fs::exists(fs::status(above, error)) && above.has_relative_path() && above != FolderOf(above)) {
      above = FolderOf(above);
    }
    return WhyNotAFolderToFill(above);
  }
  if (!exists) {
    if (use == PathUse::Read) return "it does not exist";
    return WhyNotAFolderToFill(FolderOf(path));
  }
  if (fs::is_directory(status)) return "it is a folder";
  // A pipe or a socket could hold the run up in open(); a device such as /dev/null takes a file and returns.
  const bool device = use == PathUse::Write && fs::is_character_file(status);
  if (!fs::is_regular_file(status) && !device) return "it is not a regular file";
  if (access(path.c_str(), use == PathUse::Read ? R_OK : W_OK) != 0) {
    return use == PathUse::Read ? "it may not be read" : "it may not be written";
  }
  return std::nullopt;
}

}  // namespace tumble
