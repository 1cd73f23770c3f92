#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace hoopcraft::platform {

// Takes a store's disk syncs off the game's thread. The store commits each save to its
// write-ahead log without waiting for the disk (the log is then safe from a kill of the game
// but not yet from a power cut) and asks for a flush; this thread, on a connection of its own,
// folds the log into the database file with a checkpoint, which syncs the log before and the
// database after. Should the checkpoint leave part of the log (a reader in the way, a busy
// lock), the log file itself is synced instead.
//
// Thread-safe between the store's thread and its own. It never logs (the logger belongs to the
// game's thread): a failed flush is kept for TakeFailure.
class StoreFlusher {
 public:
  using Clock = std::chrono::steady_clock;

  // Opens its own connection to the store file; empty, with `problem` set, when it cannot.
  static std::unique_ptr<StoreFlusher> Start(const std::filesystem::path& file,
                                             std::string& problem);
  // Finishes the flushes asked for, then stops.
  ~StoreFlusher();
  StoreFlusher(const StoreFlusher&) = delete;
  StoreFlusher& operator=(const StoreFlusher&) = delete;

  // Before a commit: waits until every commit made more than `window` ago is on the disk, so
  // that a power cut never takes more than the last window's saves. Returns at once unless the
  // disk is slower than the window.
  void WaitForOlderThan(Clock::duration window);
  // After a commit: flush it (and everything before it).
  void Request();
  // Waits until every commit so far is on the disk.
  void WaitUntilFlushed();
  // The problem of the last failed flush since the previous call, if one failed.
  std::optional<std::string> TakeFailure();

 private:
  StoreFlusher(sqlite3* db, std::filesystem::path file);
  void Run();
  // Empty when everything committed before it began is on the disk.
  std::optional<std::string> Flush();

  sqlite3* _db;
  std::filesystem::path _wal;
  bool _directorySynced = false;

  std::mutex _mutex;
  std::condition_variable _changed;
  uint64_t _requested = 0;
  uint64_t _flushed = 0;
  // When the oldest commit not yet known to be on the disk was made.
  std::optional<Clock::time_point> _pendingSince;
  std::optional<std::string> _failure;
  bool _stopping = false;
  std::thread _thread;  // last: starts once everything above is set
};

}  // namespace hoopcraft::platform
