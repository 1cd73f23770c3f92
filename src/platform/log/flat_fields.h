#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace hoopcraft::platform {

// The fields of an event recorded many times a second in play (a sound, a haptic), kept flat:
// up to kMostFields keys, each with a flag, a number or a text, so that recording one allocates
// nothing. It becomes the JSON object a reader sees only when someone reads it.
//
//   FlatFields fields;
//   fields.Text("pattern", HapticPatternName(pattern)).Number("intensity", 0.5);
//   recorder.Record("haptic", fields);
class FlatFields {
 public:
  static constexpr size_t kMostFields = 6;

  // Keys are literals. A text given by view must live for the whole run (a literal, an
  // asset's name); one that may not is held in common (SharedText).
  FlatFields& Flag(const char* key, bool value) { return Add(key, value); }
  FlatFields& Number(const char* key, double value) { return Add(key, value); }
  FlatFields& Text(const char* key, std::string_view value) { return Add(key, value); }
  FlatFields& SharedText(const char* key, std::shared_ptr<const std::string> value) {
    return Add(key, std::move(value));
  }

  size_t Size() const { return _size; }
  nlohmann::json ToJson() const;

 private:
  using Value = std::variant<bool, double, std::string_view, std::shared_ptr<const std::string>>;

  // More than kMostFields is a programming error (std::logic_error).
  FlatFields& Add(const char* key, Value value);

  std::array<std::pair<const char*, Value>, kMostFields> _fields{};
  size_t _size = 0;
};

}  // namespace hoopcraft::platform
