#include "platform/services/analytics_uploader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace hoopcraft::platform {

AnalyticsUploader::AnalyticsUploader(std::filesystem::path journal, std::filesystem::path cursor,
                                     std::string url, Options options)
    : _journal(std::move(journal)),
      _cursor(std::move(cursor)),
      _url(std::move(url)),
      _options(options),
      _client(options.limits) {
  _status.acknowledged = LoadCursor();
  _thread = std::thread(&AnalyticsUploader::Run, this);
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(_lock);
    _stop = true;
  }
  _wake.notify_all();
  _thread.join();
}

void AnalyticsUploader::Wake() {
  {
    std::lock_guard lock(_lock);
    _woken = true;
  }
  _wake.notify_all();
}

void AnalyticsUploader::SetPaused(bool paused) {
  {
    std::lock_guard lock(_lock);
    _paused = paused;
    _woken = true;
  }
  _wake.notify_all();
}

AnalyticsUploader::Status AnalyticsUploader::GetStatus() const {
  std::lock_guard lock(_lock);
  return _status;
}

uint64_t AnalyticsUploader::LoadCursor() const {
  std::ifstream in(_cursor);
  uint64_t offset = 0;
  if (!(in >> offset)) return 0;
  // A journal shorter than the cursor is a new one: send it from its start.
  std::error_code error;
  const auto size = std::filesystem::file_size(_journal, error);
  return !error && offset <= size ? offset : 0;
}

void AnalyticsUploader::SaveCursor(uint64_t offset) const {
  // Written aside and renamed, so that a crash leaves the old cursor or the new one, never a
  // torn one. A lost cursor only sends lines again; it never skips any.
  std::filesystem::path fresh = _cursor;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::trunc);
    out << offset << '\n';
    if (!out) return;
  }
  std::error_code ignored;
  std::filesystem::rename(fresh, _cursor, ignored);
}

std::optional<AnalyticsUploader::Batch> AnalyticsUploader::NextBatch(uint64_t from) const {
  std::ifstream in(_journal, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(static_cast<std::streamoff>(from));
  Batch batch;
  batch.end = from;
  std::string line;
  size_t count = 0;
  while (count < _options.batchLines && std::getline(in, line)) {
    // A line still being written has no newline yet: it waits for the next batch.
    if (in.eof()) break;
    const uint64_t next = batch.end + line.size() + 1;
    if (count > 0 && batch.lines.size() + line.size() + 1 > _options.batchBytes) break;
    batch.end = next;
    ++count;
    // A line a crash cut short is no event: sent, it would have the batch refused for ever.
    if (line.empty() || !nlohmann::json::accept(line)) continue;
    batch.lines += line;
    batch.lines += '\n';
  }
  if (batch.end == from) return std::nullopt;
  return batch;
}

std::chrono::milliseconds AnalyticsUploader::BackOff(uint32_t failures) const {
  auto delay = _options.firstRetry;
  for (uint32_t i = 1; i < failures && delay < _options.longestRetry; ++i) delay *= 2;
  return std::min(delay, _options.longestRetry);
}

void AnalyticsUploader::Run() {
  std::unique_lock lock(_lock);
  while (!_stop) {
    if (_paused) {
      _wake.wait(lock, [this] { return _stop || !_paused; });
      continue;
    }
    const uint64_t from = _status.acknowledged;
    _woken = false;
    lock.unlock();
    const std::optional<Batch> batch = NextBatch(from);
    if (!batch) {
      lock.lock();
      _wake.wait(lock, [this] { return _stop || _woken; });
      continue;
    }
    // A batch of nothing but blank or torn lines needs no answer from anyone.
    HttpResponse response;
    if (batch->lines.empty()) {
      response.status = 204;
    } else {
      response = _client.Post(_url, batch->lines, "application/x-ndjson", &_stop);
    }
    if (response.Ok()) SaveCursor(batch->end);
    lock.lock();
    if (response.Ok()) {
      _status.acknowledged = batch->end;
      ++_status.batchesAcknowledged;
      _status.failuresInARow = 0;
      continue;
    }
    ++_status.failuresInARow;
    _status.lastProblem = response.Problem();
    _wake.wait_for(lock, BackOff(_status.failuresInARow), [this] { return _stop.load(); });
  }
}

}  // namespace hoopcraft::platform
