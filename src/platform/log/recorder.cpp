/*
 * Keeps a numbered, bounded list of events and answers queries over it. Both Record overloads wrap
 * their fields and meet in Add, which trims the list, then stamps the event with the next number
 * and the current frame.
 */
#include "platform/log/recorder.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hoopcraft::platform {

Recorder::Recorder() = default;
Recorder::~Recorder() = default;

Recorder::Fields::Fields(nlohmann::json fields)
    : _json(std::make_shared<const nlohmann::json>(std::move(fields))) {}

const nlohmann::json& Recorder::Fields::operator*() const {
  // The JSON is built once and kept, so references from later reads point to the same object.
  if (!_json) _json = std::make_shared<const nlohmann::json>(_flat.ToJson());
  return *_json;
}

void Recorder::Record(std::string kind, nlohmann::json fields) {
  Add(std::move(kind), Fields(std::move(fields)));
}

void Recorder::Record(std::string kind, const FlatFields& fields) {
  Add(std::move(kind), Fields(fields));
}

void Recorder::Add(std::string kind, Fields fields) {
  if (_events.size() >= _capacity) {
    // Drops the older half at once, so the cost of shifting the rest is rare: at a capacity of
    // 100000, the next trim comes 50000 events later.
    _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(_capacity / 2));
  }
  // Numbering starts at 1 and continues across trims, so Since(0) returns every event still kept.
  _events.push_back(Event{++_lastSeq, _frame, std::move(kind), std::move(fields)});
}

std::vector<const Recorder::Event*> Recorder::Since(uint64_t seq) const {
  // Sequence numbers rise with each event: a reader polling for the newest few does not pay
  // for the whole record.
  const auto first =
      std::upper_bound(_events.begin(), _events.end(), seq,
                       [](uint64_t after, const Event& event) { return after < event.seq; });
  // The pointers lead into _events and hold only until the next Record, which may move or erase
  // its elements.
  std::vector<const Event*> result;
  result.reserve(static_cast<size_t>(_events.end() - first));
  for (auto it = first; it != _events.end(); ++it) result.push_back(&*it);
  return result;
}

std::vector<const Recorder::Event*> Recorder::OfKind(std::string_view kind) const {
  std::vector<const Event*> result;
  for (const Event& event : _events) {
    if (event.kind == kind) result.push_back(&event);
  }
  return result;
}

}  // namespace hoopcraft::platform
