#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace hoopcraft::platform {

// Everything observable that the game does (log lines, state and time-scale changes, scene
// loads, sounds, haptics, adverts, analytics, notifications), in order, for tests and the
// automation console.
class Recorder {
 public:
  struct Event {
    uint64_t seq = 0;
    int64_t frame = 0;
    std::string kind;
    std::shared_ptr<const nlohmann::json> fields;  // a JSON object
  };

  Recorder();
  ~Recorder();

  // Taken by value, so that the usual braced list of fields is moved in rather than copied.
  void Record(std::string kind, nlohmann::json fields);
  // Events whose sequence number is greater than `seq`.
  std::vector<const Event*> Since(uint64_t seq) const;
  std::vector<const Event*> OfKind(std::string_view kind) const;
  uint64_t LastSeq() const { return _lastSeq; }

  void SetFrame(int64_t frame) { _frame = frame; }
  // A long run keeps only the newest events.
  void SetCapacity(size_t capacity) { _capacity = capacity; }

 private:
  std::vector<Event> _events;
  uint64_t _lastSeq = 0;
  int64_t _frame = 0;
  size_t _capacity = 100000;
};

}  // namespace hoopcraft::platform
