// The desktop's uploader: a thread of its own that sleeps until there is something to send.
#include <atomic>
#include <condition_variable>
#include <thread>

#include "platform/services/analytics_uploader.h"

namespace hoopcraft::platform {

// Runs the loop that reads a batch, posts it and settles the answer; the uploader's lock guards
// the flags but is released for file and network work.
struct AnalyticsUploader::Driver {
  explicit Driver(AnalyticsUploader& owner)
      : uploader(owner), client(owner._options.limits), thread([this] { Run(); }) {}

  void Run() {
    std::unique_lock lock(uploader._lock);
    while (!stop) {
      if (paused) {
        wake.wait(lock, [this] { return stop || !paused; });
        continue;
      }
      const uint64_t from = uploader._status.acknowledged;
      // Cleared before the journal is read, so a Wake() during the read sets it again and the wait
      // below returns at once.
      woken = false;
      lock.unlock();
      const std::optional<Batch> batch = uploader.NextBatch(from);
      if (!batch) {
        lock.lock();
        wake.wait(lock, [this] { return stop || woken; });
        continue;
      }
      // A batch of nothing but blank or torn lines needs no answer from anyone.
      HttpResponse response;
      if (batch->lines.empty()) {
        response.status = 204;
      } else {
        response = client.Post(uploader._url, batch->lines, "application/x-ndjson", &stop);
      }
      // Settle() takes the same lock, so it must be called with it released.
      const std::chrono::milliseconds delay = uploader.Settle(*batch, response);
      lock.lock();
      // Only a stop cuts the back-off short; new lines wait for it to pass.
      if (delay.count() > 0) wake.wait_for(lock, delay, [this] { return stop.load(); });
    }
  }

  AnalyticsUploader& uploader;
  HttpClient client;
  // Guarded by the uploader's lock.
  std::condition_variable wake;
  bool woken = false;
  bool paused = false;
  std::atomic<bool> stop{false};
  std::thread thread;  // last: starts once everything above is set
};

AnalyticsUploader::AnalyticsUploader(std::filesystem::path journal, std::filesystem::path cursor,
                                     std::string url, Options options)
    : _journal(std::move(journal)),
      _cursor(std::move(cursor)),
      _url(std::move(url)),
      _options(options) {
  // Set before the driver exists, since its thread reads this offset once it starts.
  _status.acknowledged = LoadCursor();
  _driver = std::make_unique<Driver>(*this);
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(_lock);
    // Set under the lock, so that the thread cannot check it, miss the notify and then sleep on.
    _driver->stop = true;
  }
  _driver->wake.notify_all();
  _driver->thread.join();
}

void AnalyticsUploader::Wake() {
  {
    std::lock_guard lock(_lock);
    _driver->woken = true;
  }
  _driver->wake.notify_all();
}

void AnalyticsUploader::SetPaused(bool paused) {
  {
    std::lock_guard lock(_lock);
    _driver->paused = paused;
    // Also ends a wait for new lines, so that the loop comes round to check `paused`.
    _driver->woken = true;
  }
  _driver->wake.notify_all();
}

}  // namespace hoopcraft::platform
