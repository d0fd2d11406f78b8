#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace tumble {

/// Sets or clears the immutable attribute of `path`: root writes through any permission bits, but not
/// through this. False when the file system or the process's rights do not allow it.
inline bool SetImmutable(const std::filesystem::path& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

/// Makes `path` (a file or a folder) unwritable for this process: by its permission bits, or, when those
/// do not stop it (root), by the immutable attribute. False when neither works here; undo with
/// `MakeWritable`.
inline bool MakeUnwritable(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  return access(path.c_str(), W_OK) != 0 || SetImmutable(path, true);
}

/// Undoes `MakeUnwritable`, so the path can be removed.
inline void MakeWritable(const std::filesystem::path& path) {
  SetImmutable(path, false);
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                               ignored);
}

}  // namespace tumble
