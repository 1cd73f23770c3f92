#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/http_client.h"

namespace hoopcraft::platform {

// Sends the analytics journal (JSON lines) to an address in batches, on a thread of its own.
//
// - The journal file is the queue: the uploader keeps the offset up to which the server has
//   acknowledged lines (a 2xx answer) in a cursor file, written after each acknowledgement, so
//   a restart sends on from there and nothing is lost until it is acknowledged. Only whole
//   lines that hold JSON are sent (a line a crash cut short is skipped); at most one batch
//   (`batchLines`, `batchBytes`) is held in memory.
// - A batch goes as one POST of the lines themselves (application/x-ndjson).
// - A failed batch is tried again after a back-off that doubles from `firstRetry` up to
//   `longestRetry`; an acknowledgement resets it.
// - Paused, it sends nothing (analytics turned off). Destroying it cancels a request underway
//   and joins the thread.
class AnalyticsUploader {
 public:
  struct Options {
    size_t batchLines = 100;
    size_t batchBytes = 48 * 1024;
    std::chrono::milliseconds firstRetry{2000};
    std::chrono::milliseconds longestRetry{5 * 60 * 1000};
    HttpLimits limits;
  };

  struct Status {
    // Bytes of the journal the server has acknowledged.
    uint64_t acknowledged = 0;
    uint64_t batchesAcknowledged = 0;
    uint32_t failuresInARow = 0;
    std::string lastProblem;
  };

  AnalyticsUploader(std::filesystem::path journal, std::filesystem::path cursor, std::string url,
                    Options options);
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  // New lines were written.
  void Wake();
  void SetPaused(bool paused);
  Status GetStatus() const;

 private:
  struct Batch {
    std::string lines;
    uint64_t end = 0;
  };

  void Run();
  std::optional<Batch> NextBatch(uint64_t from) const;
  void SaveCursor(uint64_t offset) const;
  uint64_t LoadCursor() const;
  std::chrono::milliseconds BackOff(uint32_t failures) const;

  std::filesystem::path _journal;
  std::filesystem::path _cursor;
  std::string _url;
  Options _options;
  HttpClient _client;

  mutable std::mutex _lock;
  std::condition_variable _wake;
  bool _woken = false;
  bool _paused = false;
  std::atomic<bool> _stop{false};
  Status _status;
  std::thread _thread;
};

}  // namespace hoopcraft::platform
