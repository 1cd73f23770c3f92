/*
 * Turns one line of text into a checked command and gives out its fields as typed, range-checked
 * values. Parse is the way in: it limits nesting, parses while watching for repeated keys, then
 * requires an object with a string "cmd". The resulting request owns the parsed document, and the
 * getters look fields up in it through Find. A missing or unsuitable field ends in Fail, so a
 * refusal reaches the caller as an AutomationError whose message names the field and what was
 * expected.
 */
#include "app/automation_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "app/automation_error.h"
#include "platform/text/untrusted_text.h"

namespace hoopcraft {
namespace {

using nlohmann::json;

// A short form of the given value for messages: long values are cut.
std::string Shown(const json& value) {
  // The replace handler matters because dump would otherwise throw on invalid UTF-8, and building
  // an error message must not raise a different error.
  return platform::UntrustedText::Printable(
      value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// Notes the first key that an object of the line gives twice: the parsed document would keep
// only the last, so a script that sets a field twice would not learn which one counted.
class RepeatedKeyFinder {
 public:
  // The parser takes its callback by value, so the result goes through a reference to the caller's
  // optional, which must outlive the parse.
  explicit RepeatedKeyFinder(std::optional<std::string>& repeated) : _repeated(repeated) {}

  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    // One key set per open object, innermost last, so {"a":{"x":1},"x":2} repeats nothing, while
    // {"x":1,"x":2} repeats "x". Arrays need no set because they have no keys.
    if (event == json::parse_event_t::object_start) {
      _objects.emplace_back();
    } else if (event == json::parse_event_t::object_end) {
      _objects.pop_back();
    } else if (event == json::parse_event_t::key && !_repeated) {
      std::string key = parsed.get<std::string>();
      if (!_objects.back().insert(key).second) _repeated = std::move(key);
    }
    // Returning false would make the parser drop the value from the document.
    return true;
  }

 private:
  std::optional<std::string>& _repeated;
  std::vector<std::set<std::string>> _objects;
};

// Writing and comparing JSON recurse, so a line of a million "[" is refused before it is parsed.
constexpr size_t kMaxNesting = 32;

}  // namespace

// These members are defined here because destroying a unique_ptr<json> needs the complete json
// type, which this file includes.
AutomationRequest::AutomationRequest(std::unique_ptr<json> json, std::string command)
    : _json(std::move(json)), _command(std::move(command)) {}
AutomationRequest::AutomationRequest(AutomationRequest&&) noexcept = default;
AutomationRequest::~AutomationRequest() = default;

AutomationRequest AutomationRequest::Parse(std::string_view line) {
  if (platform::UntrustedText::JsonNestingDepth(line) > kMaxNesting) {
    throw AutomationError(fmt::format("the command nests deeper than {} levels", kMaxNesting));
  }
  auto parsed = std::make_unique<json>();
  std::optional<std::string> repeated;
  try {
    *parsed = json::parse(line, RepeatedKeyFinder(repeated));
  } catch (const json::exception& error) {
    throw AutomationError("not JSON: " + platform::UntrustedText::JsonParserMessage(error.what()));
  }
  // Looked at only after parsing succeeds, so a line that is both malformed and repetitive is
  // reported as not JSON.
  if (repeated) {
    throw AutomationError(fmt::format("the field \"{}\" is given twice; give each field once",
                                      platform::UntrustedText::Printable(*repeated)));
  }
  if (!parsed->is_object()) {
    throw AutomationError(
        fmt::format("a command is a JSON object with a \"cmd\", not {}", Shown(*parsed)));
  }
  const auto cmd = parsed->find("cmd");
  if (cmd == parsed->end()) throw AutomationError("the command has no \"cmd\" field");
  if (!cmd->is_string()) {
    throw AutomationError(fmt::format("\"cmd\" must be a string, not {}", Shown(*cmd)));
  }
  std::string command = cmd->get<std::string>();
  return AutomationRequest(std::move(parsed), std::move(command));
}

// Stops at the first unknown field in the document's key order, which is sorted and not the order
// typed. "cmd" is accepted whatever the list holds.
void AutomationRequest::CheckFields(const std::vector<std::string_view>& allowed) const {
  for (const auto& [name, value] : _json->items()) {
    if (name == "cmd") continue;
    bool known = false;
    for (std::string_view each : allowed) known = known || each == name;
    if (known) continue;
    const std::string list = allowed.empty() ? "none" : fmt::format("{}", fmt::join(allowed, ", "));
    throw AutomationError(fmt::format("unknown field \"{}\" (its fields: {})",
                                      platform::UntrustedText::Printable(name), list));
  }
}

// Every path throws. The getters rely on this: they dereference the value, or end without a
// return, right after calling it. A field given as null counts as present, so it gets the "must
// be" message.
void AutomationRequest::Fail(std::string_view field, std::string_view expected) const {
  const json* given = Find(field);
  if (given == nullptr) {
    throw AutomationError(fmt::format("field \"{}\" is missing ({})", field, expected));
  }
  throw AutomationError(
      fmt::format("field \"{}\" must be {}, not {}", field, expected, Shown(*given)));
}

bool AutomationRequest::Has(std::string_view field) const {
  return Find(field) != nullptr;
}

// The pointer refers into the request's own document, so it must not outlive the request.
const json* AutomationRequest::Find(std::string_view field) const {
  const auto found = _json->find(field);
  return found == _json->end() ? nullptr : &*found;
}

const json& AutomationRequest::Value(std::string_view field) const {
  const json* value = Find(field);
  if (value == nullptr) Fail(field, "a value");
  return *value;
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed, hence the
// two branches. 3.0 is stored as floating point and is refused.
int64_t AutomationRequest::Integer(std::string_view field, int64_t min, int64_t max) const {
  const json* value = Find(field);
  if (value != nullptr && value->is_number_unsigned()) {
    // Read unsigned first: a number beyond int64 must not wrap into the range.
    const auto number = value->get<uint64_t>();
    // Both bounds are tested for sign before the cast, since a negative one would become a huge
    // unsigned number. With min -5 and max 10, the value 3 passes because min <= 0 skips the lower
    // comparison.
    if (max >= 0 && number <= static_cast<uint64_t>(max) &&
        (min <= 0 || number >= static_cast<uint64_t>(min))) {
      return static_cast<int64_t>(number);
    }
  } else if (value != nullptr && value->is_number_integer()) {
    const auto number = value->get<int64_t>();
    if (number >= min && number <= max) return number;
  }
  Fail(field, fmt::format("a whole number from {} to {}", min, max));
}

std::optional<int64_t> AutomationRequest::OptionalInteger(std::string_view field, int64_t min,
                                                          int64_t max) const {
  // Only absence gives nullopt; a field that is present but null, of the wrong type or out of
  // range still throws.
  if (!Has(field)) return std::nullopt;
  return Integer(field, min, max);
}

double AutomationRequest::Number(std::string_view field, double min, double max) const {
  const json* value = Find(field);
  if (value != nullptr && value->is_number()) {
    const auto number = value->get<double>();
    if (std::isfinite(number) && number >= min && number <= max) return number;
  }
  Fail(field, fmt::format("a number from {} to {}", min, max));
}

std::optional<double> AutomationRequest::OptionalNumber(std::string_view field, double min,
                                                        double max) const {
  if (!Has(field)) return std::nullopt;
  return Number(field, min, max);
}

bool AutomationRequest::Bool(std::string_view field) const {
  const json* value = Find(field);
  // The type is tested before get, which would otherwise throw the JSON library's own exception
  // instead of an AutomationError.
  if (value == nullptr || !value->is_boolean()) Fail(field, "true or false");
  return value->get<bool>();
}

std::string AutomationRequest::String(std::string_view field) const {
  const json* value = Find(field);
  if (value == nullptr || !value->is_string()) Fail(field, "a string");
  return value->get<std::string>();
}

std::optional<std::string> AutomationRequest::OptionalString(std::string_view field) const {
  if (!Has(field)) return std::nullopt;
  return String(field);
}

glm::vec2 AutomationRequest::Point(std::string_view field, float min, float max) const {
  const json* value = Find(field);
  // Compares as double, before narrowing to float, so a value such as 1e300 is refused while it is
  // still exact enough to judge.
  auto inRange = [min, max](const json& each) {
    if (!each.is_number()) return false;
    const auto number = each.get<double>();
    return std::isfinite(number) && number >= min && number <= max;
  };
  // The order matters: an object with two members also has size 2, and indexing a const array past
  // its end is undefined.
  if (value != nullptr && value->is_array() && value->size() == 2 && inRange((*value)[0]) &&
      inRange((*value)[1])) {
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
  }
  Fail(field, fmt::format("[x, y] with each from {} to {}", min, max));
}

}  // namespace hoopcraft
