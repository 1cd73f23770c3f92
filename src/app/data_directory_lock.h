#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace hoopcraft {

// Keeps a second game off the data directory while this one plays, so that two games never
// overwrite each other's progress: an advisory lock (flock) on the file `hoopcraft.lock` in the
// directory, which also names the process that holds it. The system lets the lock go when the
// process ends, however it ends.
class DataDirectoryLock {
 public:
  static constexpr const char* kFileName = "hoopcraft.lock";

  static DataDirectoryLock Acquire(const std::filesystem::path& directory);

  ~DataDirectoryLock();
  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  bool Held() const { return _fd >= 0; }
  // One line when the game must not go on: the directory is in use by another game, or the
  // lock file cannot be made.
  const std::string& Error() const { return _error; }
  // One line when the game may go on unlocked: the file system does not lock files.
  const std::string& Warning() const { return _warning; }

 private:
  DataDirectoryLock(int fd, std::string error, std::string warning)
      : _fd(fd), _error(std::move(error)), _warning(std::move(warning)) {}

  int _fd = -1;
  std::string _error;
  std::string _warning;
};

}  // namespace hoopcraft
