/*
 * Keeps a few keyed values in an array inside the object and builds a JSON object from them on
 * demand. Add fills the slots in call order; ToJson leaves them unchanged.
 */
#include "platform/log/flat_fields.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace hoopcraft::platform {

FlatFields& FlatFields::Add(const char* key, Value value) {
  if (_size == kMostFields) {
    throw std::logic_error(std::string("a flat record has no room for its field ") + key);
  }
  _fields[_size++] = {key, std::move(value)};
  return *this;
}

nlohmann::json FlatFields::ToJson() const {
  nlohmann::json object = nlohmann::json::object();
  // A key added twice takes two slots, and the later value wins here.
  for (size_t i = 0; i < _size; ++i) {
    const auto& [key, value] = _fields[i];
    std::visit(
        [&object, key = key](const auto& held) {
          using Held = std::decay_t<decltype(held)>;
          // A null shared text becomes an empty string.
          if constexpr (std::is_same_v<Held, std::shared_ptr<const std::string>>) {
            object[key] = held ? *held : std::string();
          } else {
            object[key] = held;
          }
        },
        value);
  }
  return object;
}

}  // namespace hoopcraft::platform
