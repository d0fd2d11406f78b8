#include "app/OutputPath.h"

#include <fmt/format.h>
#include <unistd.h>

#include <system_error>

namespace tumble {

std::optional<std::string> WhyNotWritable(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "it is a folder";
    // A device such as /dev/null takes the file and returns; a pipe could hold the run up in open().
    if (!fs::is_regular_file(status) && !fs::is_character_file(status)) return "it is not a regular file";
    if (access(path.c_str(), W_OK) != 0) return "it may not be written";
    return std::nullopt;
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::file_status folderStatus = fs::status(folder, error);
  if (!fs::exists(folderStatus)) return fmt::format("its folder '{}' does not exist", folder.string());
  if (!fs::is_directory(folderStatus)) return fmt::format("'{}' is not a folder", folder.string());
  if (access(folder.c_str(), W_OK | X_OK) != 0) return fmt::format("its folder '{}' takes no new files", folder.string());
  return std::nullopt;
}

}  // namespace tumble
