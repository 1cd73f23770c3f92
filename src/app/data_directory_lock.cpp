/*
 * Takes an exclusive flock on a file in the data directory and holds it for as long as the object
 * owns the open descriptor. Acquire ends in one of three ways: a descriptor, an error that must
 * stop the game, or a warning that lets it play unlocked. Moves hand the descriptor over, so that
 * one object closes it.
 */
#include "app/data_directory_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace hoopcraft {

namespace {

// The process id the holder wrote into the lock file; empty when it cannot be read.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  // Nothing can be read if the holder has locked the file but not yet written its id; the message
  // then leaves the process out.
  if (got <= 0) return {};
  std::string holder(text, static_cast<size_t>(got));
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
  return holder;
}

// Call only with the lock held. Emptying the file first matters: "99" written over "12345" would
// otherwise leave old digits behind it.
void WriteHolder(int fd) {
  const std::string pid = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The process id only makes the message of a second game clearer.
  }
}

}  // namespace

DataDirectoryLock DataDirectoryLock::Acquire(const std::filesystem::path& directory) {
  const std::filesystem::path file = directory / kFileName;
  // Opened without O_TRUNC, since the file may still carry the id of a running holder. O_CLOEXEC
  // keeps a program started by the game from inheriting the descriptor, and the lock with it.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    return {-1,
            fmt::format("data directory {}: cannot create {} to lock it ({})", directory.string(),
                        kFileName, std::strerror(errno)),
            {}};
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because the calls below may change errno before the message is built.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      ::close(fd);
      return {-1,
              fmt::format("data directory {} is in use by another game{}; close it first, or "
                          "give this one another --data-dir",
                          directory.string(),
                          holder.empty() ? std::string() : fmt::format(" (process {})", holder)),
              {}};
    }
    ::close(fd);
    return {-1,
            {},
            fmt::format("data directory {}: cannot lock {} ({}); make sure no other game plays "
                        "from it",
                        directory.string(), kFileName, std::strerror(error))};
  }
  WriteHolder(fd);
  return {fd, {}, {}};
}

DataDirectoryLock::~DataDirectoryLock() {
  if (_fd >= 0) ::close(_fd);  // closing lets the lock go
}

// The source is left with -1; otherwise its destructor would close the descriptor and drop the
// lock this object now owns.
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)),
      _error(std::move(other._error)),
      _warning(std::move(other._warning)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _fd = std::exchange(other._fd, -1);
    _error = std::move(other._error);
    _warning = std::move(other._warning);
  }
  return *this;
}

}  // namespace hoopcraft
