#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/services/http_client.h"

namespace hoopcraft::platform {

// Sends the analytics journal (JSON lines) to an address in batches: on a thread of its own on the
// desktop, from the browser's event loop (the page's fetch and timers) in the browser.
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
//   (and joins the thread).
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
  // What runs the sending: the desktop's thread (analytics_uploader_thread.cpp) or the browser's
  // event loop (web/analytics_uploader_fetch.cpp).
  struct Driver;

  std::optional<Batch> NextBatch(uint64_t from) const;
  void SaveCursor(uint64_t offset) const;
  uint64_t LoadCursor() const;
  std::chrono::milliseconds BackOff(uint32_t failures) const;
  // Takes the answer to `batch` (its cursor saved when acknowledged); the delay before the next
  // try, or zero when acknowledged. Locks _lock.
  std::chrono::milliseconds Settle(const Batch& batch, const HttpResponse& response);
  // The batch to send next from the acknowledged offset, if any (a whole batch of blank or torn
  // lines is settled here, as acknowledged, and the next one read).
  std::optional<Batch> NextToSend();

  std::filesystem::path _journal;
  std::filesystem::path _cursor;
  std::string _url;
  Options _options;

  mutable std::mutex _lock;
  Status _status;
  std::unique_ptr<Driver> _driver;  // last: it starts once everything above is set
};

}  // namespace hoopcraft::platform
