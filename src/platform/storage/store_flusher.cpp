#include "platform/storage/store_flusher.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace hoopcraft::platform {

namespace {

// A checkpoint waits this long for the game's own writes to finish with the log.
constexpr int kBusyTimeoutMs = 2000;

// Syncs the file at `path`; a missing file has nothing to sync. Empty on success.
std::optional<std::string> SyncFile(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return fmt::format("cannot open {} to flush it ({})", path.string(), std::strerror(errno));
  }
  const int synced = (flags & O_DIRECTORY) != 0 ? ::fsync(fd) : ::fdatasync(fd);
  const int saved = errno;
  ::close(fd);
  if (synced == 0) return std::nullopt;
  return fmt::format("cannot flush {} ({})", path.string(), std::strerror(saved));
}

}  // namespace

std::unique_ptr<StoreFlusher> StoreFlusher::Start(const std::filesystem::path& file,
                                                  std::string& problem) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (code == SQLITE_OK) code = sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // NORMAL: a checkpoint syncs the log before it and the database after it.
  if (code == SQLITE_OK &&
      sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK) {
    return std::unique_ptr<StoreFlusher>(new StoreFlusher(db, file));
  }
  problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  sqlite3_close_v2(db);
  return nullptr;
}

StoreFlusher::StoreFlusher(sqlite3* db, std::filesystem::path file)
    : _db(db), _wal(file.string() + "-wal"), _thread([this] { Run(); }) {}

StoreFlusher::~StoreFlusher() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _changed.notify_all();
  _thread.join();
  sqlite3_close_v2(_db);
}

void StoreFlusher::WaitForOlderThan(Clock::duration window) {
  std::unique_lock lock(_mutex);
  if (!_pendingSince || Clock::now() - *_pendingSince <= window) return;
  _changed.wait(lock, [this] { return _flushed >= _requested; });
}

void StoreFlusher::Request() {
  {
    std::lock_guard lock(_mutex);
    if (_flushed >= _requested) _pendingSince = Clock::now();
    ++_requested;
  }
  _changed.notify_all();
}

void StoreFlusher::WaitUntilFlushed() {
  std::unique_lock lock(_mutex);
  _changed.wait(lock, [this] { return _flushed >= _requested; });
}

std::optional<std::string> StoreFlusher::TakeFailure() {
  std::lock_guard lock(_mutex);
  return std::exchange(_failure, std::nullopt);
}

void StoreFlusher::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _changed.wait(lock, [this] { return _stopping || _flushed < _requested; });
    if (_flushed >= _requested) return;  // stopping, with nothing left to flush
    const uint64_t target = _requested;
    const Clock::time_point started = Clock::now();
    lock.unlock();
    std::optional<std::string> failure = Flush();
    lock.lock();
    if (failure) _failure = std::move(failure);
    _flushed = target;
    // Commits made while this flush ran may not be in it; none of them is older than the flush.
    if (_flushed >= _requested) {
      _pendingSince.reset();
    } else {
      _pendingSince = started;
    }
    _changed.notify_all();
  }
}

std::optional<std::string> StoreFlusher::Flush() {
  int logFrames = -1;
  int checkpointed = -1;
  const int code =
      sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointed);
  std::optional<std::string> failure;
  // A whole checkpoint has synced the database holding every frame of the log.
  if (code != SQLITE_OK || checkpointed != logFrames) failure = SyncFile(_wal, O_RDONLY);
  // The log file is made anew in each session: its name must survive a power cut too.
  if (!failure && !_directorySynced) {
    failure =
        SyncFile(_wal.parent_path().empty() ? "." : _wal.parent_path(), O_RDONLY | O_DIRECTORY);
    _directorySynced = !failure;
  }
  return failure;
}

}  // namespace hoopcraft::platform
