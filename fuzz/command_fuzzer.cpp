// Feeds arbitrary bytes to the automation console's command parser as one line, then reads every
// field a command reads, in every way a command reads one. Besides what the sanitizers find, a
// run stops on an error that is not an AutomationError (the console would answer "the game
// failed") and on an error message that is not one short printable line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation_error.h"
#include "app/automation_request.h"
#include "fuzz_check.h"

namespace hoopcraft::fuzz {
namespace {

constexpr size_t kLongestError = 600;

void Try(const std::function<void()>& read) {
  try {
    read();
  } catch (const AutomationError& error) {
    CheckMessageLine(error.what(), kLongestError);
  }
}

void ReadEveryField(const AutomationRequest& request) {
  static const std::vector<std::string_view> fields = {
      "n",     "s",    "asset", "equals", "max_s", "phase",   "x",
      "y",     "from", "to",    "path",   "on",    "value",   "payload",
      "depth", "key",  "since", "event",  "now",   "advance", "file"};
  Try([&] { request.CheckFields(fields); });
  Try([&] { request.CheckFields({"n"}); });
  Try([&] { request.CheckFields({}); });
  for (std::string_view field : fields) {
    request.Has(field);
    request.Find(field);
    Try([&] { request.Value(field); });
    Try([&] { request.Integer(field, 0, 10'000'000); });
    Try([&] { request.OptionalInteger(field, INT64_MIN, INT64_MAX); });
    Try([&] { request.Number(field, 0, 166'667); });
    Try([&] { request.OptionalNumber(field, -1e300, 1e300); });
    Try([&] { request.Bool(field); });
    Try([&] { request.String(field); });
    Try([&] { request.OptionalString(field); });
    Try([&] { request.Point(field, -1, 2); });
  }
}

}  // namespace
}  // namespace hoopcraft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hoopcraft;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  fuzz::Try([&] { fuzz::ReadEveryField(AutomationRequest::Parse(line)); });
  return 0;
}
