#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

class AnalyticsJournal;

// The statuses of a progression event, in the service's numeric order.
enum class ProgressionStatus { Undefined, Start, Complete, Fail };
std::string_view ProgressionStatusName(ProgressionStatus status);

// The game-analytics service: progression events with a status, one to three progression
// strings and an optional score, written to the analytics journal as
//   {"event":"progression","status":"complete","progression":["a","b","c"],"score":5,…}.
// Events sent before Initialize are dropped (logged), as the service has no session yet.
class GameAnalytics : public EngineService {
 public:
  GameAnalytics(Engine& engine, AnalyticsJournal& journal) : _engine(engine), _journal(journal) {}

  void Initialize();
  bool IsInitialized() const { return _initialized; }

  void NewProgressionEvent(ProgressionStatus status, std::string_view progression1,
                           std::string_view progression2 = {}, std::string_view progression3 = {});
  void NewProgressionEvent(ProgressionStatus status, std::string_view progression1,
                           std::string_view progression2, std::string_view progression3,
                           int32_t score);

 private:
  void Send(ProgressionStatus status, std::initializer_list<std::string_view> progression,
            std::optional<int32_t> score);

  Engine& _engine;
  AnalyticsJournal& _journal;
  bool _initialized = false;
};

}  // namespace hoopcraft::platform
