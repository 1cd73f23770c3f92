#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/log/flat_fields.h"

namespace hoopcraft::platform {

// Everything observable that the game does (log lines, state and time-scale changes, scene
// loads, sounds, haptics, adverts, analytics, notifications), in order, for tests and the
// automation console.
class Recorder {
 public:
  // An event's fields, read as one JSON object: `*event->fields`, `event->fields->at("key")`.
  // Kept as given, or, for flat fields, made into JSON at the first read.
  class Fields {
   public:
    explicit Fields(nlohmann::json fields);
    explicit Fields(const FlatFields& flat) : _flat(flat) {}

    const nlohmann::json& operator*() const;
    const nlohmann::json* operator->() const { return &**this; }

   private:
    FlatFields _flat;
    mutable std::shared_ptr<const nlohmann::json> _json;
  };

  struct Event {
    uint64_t seq = 0;
    int64_t frame = 0;
    std::string kind;
    Fields fields;
  };

  Recorder();
  ~Recorder();

  // Taken by value, so that the usual braced list of fields is moved in rather than copied.
  void Record(std::string kind, nlohmann::json fields);
  // Allocates nothing once the record has room (a kind of up to 15 characters).
  void Record(std::string kind, const FlatFields& fields);
  // Events whose sequence number is greater than `seq`.
  std::vector<const Event*> Since(uint64_t seq) const;
  std::vector<const Event*> OfKind(std::string_view kind) const;
  uint64_t LastSeq() const { return _lastSeq; }

  void SetFrame(int64_t frame) { _frame = frame; }
  // A long run keeps only the newest events.
  void SetCapacity(size_t capacity) { _capacity = capacity; }

 private:
  void Add(std::string kind, Fields fields);

  std::vector<Event> _events;
  uint64_t _lastSeq = 0;
  int64_t _frame = 0;
  size_t _capacity = 100000;
};

}  // namespace hoopcraft::platform
