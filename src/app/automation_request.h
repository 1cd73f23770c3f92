#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hoopcraft {

// One line of the automation console's input: a JSON object with a string "cmd" and the
// command's fields. The accessors check each field's presence and type and throw an
// AutomationError that names the field and what was expected (the console adds the command).
class AutomationRequest {
 public:
  // Throws when the line is not JSON, not an object, or has no string "cmd".
  static AutomationRequest Parse(std::string_view line);

  AutomationRequest(AutomationRequest&&) noexcept;
  ~AutomationRequest();

  const std::string& Command() const { return _command; }

  // Throws for a field the command does not take (a misspelt optional field would otherwise
  // be ignored without a word).
  void CheckFields(const std::vector<std::string_view>& allowed) const;

  bool Has(std::string_view field) const;
  // Whole numbers within [min, max].
  int64_t Integer(std::string_view field, int64_t min, int64_t max) const;
  std::optional<int64_t> OptionalInteger(std::string_view field, int64_t min, int64_t max) const;
  // Finite numbers within [min, max].
  double Number(std::string_view field, double min, double max) const;
  std::optional<double> OptionalNumber(std::string_view field, double min, double max) const;
  bool Bool(std::string_view field) const;
  std::string String(std::string_view field) const;
  std::optional<std::string> OptionalString(std::string_view field) const;
  // An [x, y] pair of numbers, each within [min, max].
  glm::vec2 Point(std::string_view field, float min, float max) const;
  // The field's JSON as given (any type); throws when it is missing.
  const nlohmann::json& Value(std::string_view field) const;
  // nullptr when the field is missing.
  const nlohmann::json* Find(std::string_view field) const;

 private:
  AutomationRequest(std::unique_ptr<nlohmann::json> json, std::string command);
  [[noreturn]] void Fail(std::string_view field, std::string_view expected) const;

  std::unique_ptr<nlohmann::json> _json;
  std::string _command;
};

}  // namespace hoopcraft
