#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tumble {

/// What a path from the command line is for.
enum class PathUse {
  Read,    ///< a file the run reads (controller mappings): an existing regular file it may read
  Write,   ///< a file the run writes (the report, the screenshot): an existing regular file (or a device
           ///< such as /dev/null) it may write, or a new file in a folder that takes new files
  Folder,  ///< a folder the run keeps files in (the data folder): an existing folder, or one that can be
           ///< made inside the nearest folder that exists (whether it may be written is the store's to say)
};

/// Why `path` cannot serve for `use`, or nothing when it can. Looks only (stat and access: nothing is
/// opened, so a FIFO cannot hold the run up) and is called before the path is used, so a bad one fails at
/// once with a clear reason.
std::optional<std::string> WhyUnusable(const std::filesystem::path& path, PathUse use);

}  // namespace tumble
