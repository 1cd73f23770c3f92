#include "platform/services/analytics_uploader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace hoopcraft::platform {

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

std::chrono::milliseconds AnalyticsUploader::Settle(const Batch& batch,
                                                    const HttpResponse& response) {
  if (response.Ok()) SaveCursor(batch.end);
  std::lock_guard lock(_lock);
  if (response.Ok()) {
    _status.acknowledged = batch.end;
    ++_status.batchesAcknowledged;
    _status.failuresInARow = 0;
    return std::chrono::milliseconds(0);
  }
  ++_status.failuresInARow;
  _status.lastProblem = response.Problem();
  return BackOff(_status.failuresInARow);
}

std::optional<AnalyticsUploader::Batch> AnalyticsUploader::NextToSend() {
  for (;;) {
    uint64_t from = 0;
    {
      std::lock_guard lock(_lock);
      from = _status.acknowledged;
    }
    std::optional<Batch> batch = NextBatch(from);
    if (!batch || !batch->lines.empty()) return batch;
    // A batch of nothing but blank or torn lines needs no answer from anyone.
    HttpResponse nothing;
    nothing.status = 204;
    Settle(*batch, nothing);
  }
}

}  // namespace hoopcraft::platform
