/*
 * Turns progression events into JSON objects for the analytics journal. Both NewProgressionEvent
 * overloads go through Send, which builds the object and hands it to the journal; until Initialize
 * has run, Send logs a warning and writes nothing.
 */
#include "platform/services/game_analytics.h"

#include <nlohmann/json.hpp>

#include "platform/services/analytics_journal.h"

namespace hoopcraft::platform {

// A value outside the enum, such as one cast from a number, passes the switch and also gives
// "undefined".
std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined:
      return "undefined";
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "undefined";
}

void GameAnalytics::Initialize() {
  // Repeated calls change nothing and log nothing.
  if (_initialized) return;
  _initialized = true;
  _engine.Log().Debug("game analytics initialised");
}

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                        std::string_view progression2,
                                        std::string_view progression3) {
  // No score is not the same as a score of 0: here the "score" field is left out.
  Send(status, {progression1, progression2, progression3}, std::nullopt);
}

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                        std::string_view progression2,
                                        std::string_view progression3, int32_t score) {
  Send(status, {progression1, progression2, progression3}, score);
}

void GameAnalytics::Send(ProgressionStatus status,
                         std::initializer_list<std::string_view> progression,
                         std::optional<int32_t> score) {
  if (!_initialized) {
    _engine.Log().Warning(
        "game analytics: a {} event before the service was initialised is dropped",
        ProgressionStatusName(status));
    return;
  }
  // For "a", "", "c" the array is ["a"]; an empty first string leaves it empty, and the event is
  // still written.
  nlohmann::json strings = nlohmann::json::array();
  // The strings are a hierarchy: the first empty one ends it.
  for (std::string_view each : progression) {
    if (each.empty()) break;
    strings.push_back(each);
  }
  // Field by field: a braced list builds a temporary array for each.
  nlohmann::json fields = nlohmann::json::object();
  fields["event"] = "progression";
  fields["status"] = ProgressionStatusName(status);
  fields["progression"] = std::move(strings);
  // Tests whether a score was given, not its value, so 0 is written.
  if (score) fields["score"] = *score;
  _journal.Write(std::move(fields));
}

}  // namespace hoopcraft::platform
