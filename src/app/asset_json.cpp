/*
 * Translates between JSON and shared assets whose value type is known only at run time. Lists of
 * types say which variables, constants, channels and lists are understood, and the templates
 * ending in Among try a dynamic_cast for each type of a list until one fits. Reading goes on to
 * ToJson or ItemName, while writing and raising go through Converted, which turns JSON of the
 * wrong shape into an AutomationError that names the asset's kind. No state is kept between calls.
 * A new type needs an entry in its list and a branch or overload in each helper that the list
 * reaches.
 */
#include "app/asset_json.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/automation_error.h"
#include "app/json_values.h"
#include "core/zone_settings.h"
#include "platform/physics/cloth_net.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using platform::Asset;
using platform::GameObject;
using platform::ObjectRef;

// An empty tag passed by value, so that a function template can deduce the whole list of types
// from one argument.
template <class... Ts>
struct Types {};

using ValueTypes = Types<int32_t, float, bool, std::string, glm::vec3, ObjectRef>;
using PayloadTypes = Types<int32_t, float, bool, std::string, glm::vec2, glm::vec3, GameObject*>;
using ItemTypes =
    Types<ZoneSettings*, platform::ClothNet*, platform::SphereCollider*, ObjectRef, GameObject*>;

// ---- Names ------------------------------------------------------------------------------

template <class T>
constexpr std::string_view TypeName() {
  // A type without a branch here or in Expected would reach the end of the function without a
  // return value, so extend both together with the lists.
  if constexpr (std::is_same_v<T, int32_t>) return "int";
  if constexpr (std::is_same_v<T, float>) return "float";
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_same_v<T, std::string>) return "string";
  if constexpr (std::is_same_v<T, glm::vec2>) return "vector2";
  if constexpr (std::is_same_v<T, glm::vec3>) return "vector3";
  // Both ways of holding an object share one name, because a script writes and reads them in the
  // same form.
  if constexpr (std::is_same_v<T, ObjectRef> || std::is_same_v<T, GameObject*>) return "object";
  if constexpr (std::is_same_v<T, ZoneSettings*>) return "zone";
  if constexpr (std::is_same_v<T, platform::ClothNet*>) return "net";
  if constexpr (std::is_same_v<T, platform::SphereCollider*>) return "collider";
}

// The wording completes "must be ..." in Converted and "it needs a payload, ..." in RaiseAmong, so
// it has to read as a noun phrase.
template <class T>
std::string_view Expected() {
  if constexpr (std::is_same_v<T, int32_t>) return "a whole number from -2147483648 to 2147483647";
  if constexpr (std::is_same_v<T, float>) return "a number";
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  if constexpr (std::is_same_v<T, std::string>) return "a string";
  if constexpr (std::is_same_v<T, glm::vec2>) return "[x, y]";
  if constexpr (std::is_same_v<T, glm::vec3>) return "[x, y, z]";
  if constexpr (std::is_same_v<T, ObjectRef> || std::is_same_v<T, GameObject*>) {
    return "an object's path, \"ball\" or null";
  }
}

// Kind supplies the asset template through its nested Of and the list supplies the types to try.
// Once a name is found the fold only passes it along, so a Variable<float> gives "float variable";
// an asset that fits no type gives an empty result.
template <class Kind, class... Ts>
std::optional<std::string> NameAmong(const Asset& asset, Types<Ts...>, std::string_view what) {
  std::optional<std::string> name;
  ((name = name ? name
                : (dynamic_cast<const typename Kind::template Of<Ts>*>(&asset)
                       ? std::optional<std::string>(fmt::format("{} {}", TypeName<Ts>(), what))
                       : std::nullopt)),
   ...);
  return name;
}

// This struct and the three after it wrap a class template in an alias, so that NameAmong can take
// the template as an ordinary type argument.
struct VariableKind {
  template <class T>
  using Of = platform::Variable<T>;
};
struct ConstantKind {
  template <class T>
  using Of = platform::Constant<T>;
};
struct ChannelKind {
  template <class T>
  using Of = platform::EventChannel<T>;
};
struct ListKind {
  template <class T>
  using Of = platform::ValueList<T>;
};

// ---- Values to JSON ---------------------------------------------------------------------

json ToJson(int32_t value) {
  return value;
}
json ToJson(float value) {
  return JsonValues::Float(value);
}
json ToJson(bool value) {
  return value;
}
json ToJson(const std::string& value) {
  return value;
}
json ToJson(const glm::vec3& value) {
  return JsonValues::Vec3(value);
}
// A reference with no object behind it reads as null, the same JSON that FromJson turns back into
// an empty reference.
json ToJson(const ObjectRef& value) {
  const GameObject* object = value.Get();
  return object ? json(object->Path()) : json(nullptr);
}

json ItemName(const ZoneSettings* zone) {
  return zone->name;
}
// Takes the net and collider items, whose pointers convert to Component; the name reported is that
// of the object they sit on.
json ItemName(const platform::Component* component) {
  return component->Owner().Name();
}
json ItemName(const ObjectRef& ref) {
  return ref ? json(ref->Name()) : json(nullptr);
}
json ItemName(const GameObject* object) {
  return object ? json(object->Name()) : json(nullptr);
}

template <class... Ts>
std::optional<json> ValueAmong(const Asset& asset, Types<Ts...>) {
  std::optional<json> value;
  // T appears in no parameter and cannot be deduced, so the fold names it explicitly through
  // operator(). Calls after the first hit return at once.
  auto tryOne = [&]<class T>() {
    if (value) return;
    if (const auto* variable = dynamic_cast<const platform::Variable<T>*>(&asset)) {
      value = ToJson(variable->Value());
    } else if (const auto* constant = dynamic_cast<const platform::Constant<T>*>(&asset)) {
      value = ToJson(constant->Value());
    }
  };
  (tryOne.template operator()<Ts>(), ...);
  return value;
}

template <class... Ts>
std::optional<json> ItemsAmong(const Asset& asset, Types<Ts...>) {
  std::optional<json> items;
  auto tryOne = [&]<class T>() {
    if (items) return;
    if (const auto* list = dynamic_cast<const platform::ValueList<T>*>(&asset)) {
      // The array is created before the loop, so an empty list answers [] and stays distinct from
      // the empty optional that means "not a list".
      items = json::array();
      for (const T& item : list->Items()) items->push_back(ItemName(item));
    }
  };
  (tryOne.template operator()<Ts>(), ...);
  return items;
}

// ---- JSON to values ---------------------------------------------------------------------

std::string Article(const std::string& noun) {
  // Only the openings that KindName can produce with a vowel are tested: "int variable" becomes
  // "an int variable", while "float constant" gets "a".
  const bool vowel =
      noun.starts_with("int") || noun.starts_with("object") || noun.starts_with("asset");
  return (vowel ? "an " : "a ") + noun;
}

std::optional<float> ToFloat(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const auto number = value.get<double>();
  // The range is checked while the number is still a double, because casting one that a float
  // cannot hold is undefined. So 1e39 is refused, and a whole number such as 3 passes and becomes
  // 3.0.
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(number);
}

std::optional<int32_t> ToInt(const json& value) {
  // The JSON library stores a parsed non-negative whole number as unsigned, and is_number_integer
  // is true for those too, so the unsigned test comes first. 2147483648 ends up empty here, -5
  // takes the second branch, and 3.0 is a floating-point number and is refused.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) return value.get<int32_t>();
  } else if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<int32_t>(number);
  }
  return std::nullopt;
}

template <class Vector>
std::optional<Vector> ToVector(const json& value) {
  constexpr auto size = static_cast<size_t>(Vector::length());
  // The length must match exactly: [1, 2] is no vec3, and neither is an array of four numbers.
  if (!value.is_array() || value.size() != size) return std::nullopt;
  Vector vector{};
  for (size_t i = 0; i < size; ++i) {
    const std::optional<float> each = ToFloat(value[i]);
    // One bad element refuses the whole vector, so no caller sees a half-filled one.
    if (!each) return std::nullopt;
    vector[static_cast<glm::length_t>(i)] = *each;
  }
  return vector;
}

// Empty when the JSON has the wrong shape; the finder throws its own error for a missing object.
template <class T>
std::optional<T> FromJson(const json& value, const AssetJson::ObjectFinder& findObject) {
  // Only the branch for T is compiled, which lets each one return its own optional type.
  if constexpr (std::is_same_v<T, int32_t>) {
    return ToInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return ToFloat(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
  } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>) {
    return ToVector<T>(value);
  } else if constexpr (std::is_same_v<T, ObjectRef>) {
    if (value.is_null()) return ObjectRef();
    // The result is dereferenced at once, so a finder has to throw for an unknown object and must
    // not return null.
    if (value.is_string()) return findObject(value.get<std::string>())->Ref();
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, GameObject*>) {
    // The cast yields an optional that holds a null pointer, meaning "no object"; std::nullopt
    // would mean that the JSON has the wrong shape.
    if (value.is_null()) return static_cast<GameObject*>(nullptr);
    if (value.is_string()) return findObject(value.get<std::string>());
    return std::nullopt;
  }
}

// Throws "<asset> is a <kind>: <what> must be <expected>, not …" for the wrong shape.
template <class T>
T Converted(const Asset& asset, const json& value, const AssetJson::ObjectFinder& findObject,
            std::string_view what) {
  if (std::optional<T> converted = FromJson<T>(value, findObject)) return std::move(*converted);
  // The replace handler keeps dump from throwing on invalid UTF-8, which would hide this message
  // behind a different error.
  throw AutomationError(fmt::format("{} is {}: {} must be {}, not {}", asset.Name(),
                                    Article(AssetJson::KindName(asset)), what, Expected<T>(),
                                    value.dump(-1, ' ', false, json::error_handler_t::replace)));
}

template <class... Ts>
bool WriteAmong(Asset& asset, const json& value, const AssetJson::ObjectFinder& findObject,
                Types<Ts...>) {
  bool written = false;
  auto tryOne = [&]<class T>() {
    if (written) return;
    if (auto* variable = dynamic_cast<platform::Variable<T>*>(&asset)) {
      // Conversion finishes before SetValue is called, so a value of the wrong shape throws and
      // leaves the variable as it was.
      variable->SetValue(Converted<T>(asset, value, findObject, "the value"));
      written = true;
    }
  };
  (tryOne.template operator()<Ts>(), ...);
  return written;
}

template <class... Ts>
bool RaiseAmong(Asset& asset, const json* payload, const AssetJson::ObjectFinder& findObject,
                Types<Ts...>) {
  bool raised = false;
  auto tryOne = [&]<class T>() {
    if (raised) return;
    auto* channel = dynamic_cast<platform::EventChannel<T>*>(&asset);
    if (channel == nullptr) return;
    raised = true;
    // An object channel takes a missing payload and a JSON null alike and raises with a null
    // object.
    if constexpr (std::is_same_v<T, GameObject*>) {
      channel->Raise(payload ? Converted<T>(asset, *payload, findObject, "the payload") : nullptr);
    } else {
      // Here a missing payload is an error of its own; a JSON null goes on to Converted, which
      // refuses it as the wrong shape.
      if (payload == nullptr) {
        throw AutomationError(fmt::format("{} is {}: it needs a payload, {}", asset.Name(),
                                          Article(AssetJson::KindName(asset)), Expected<T>()));
      }
      channel->Raise(Converted<T>(asset, *payload, findObject, "the payload"));
    }
  };
  (tryOne.template operator()<Ts>(), ...);
  return raised;
}

}  // namespace

std::string AssetJson::KindName(const Asset& asset) {
  if (auto name = NameAmong<VariableKind>(asset, ValueTypes{}, "variable")) return *name;
  if (auto name = NameAmong<ConstantKind>(asset, ValueTypes{}, "constant")) return *name;
  // Tested apart from PayloadTypes because a channel without payload has no value type to convert,
  // and the list holds only types that do.
  if (dynamic_cast<const platform::EventChannel<void>*>(&asset)) return "channel without payload";
  if (auto name = NameAmong<ChannelKind>(asset, PayloadTypes{}, "channel")) return *name;
  if (auto name = NameAmong<ListKind>(asset, ItemTypes{}, "list")) return *name;
  return "asset of another kind";
}

std::string AssetJson::KindWithArticle(const Asset& asset) {
  return Article(KindName(asset));
}

std::optional<json> AssetJson::Value(const Asset& asset) {
  return ValueAmong(asset, ValueTypes{});
}

std::optional<json> AssetJson::ListItems(const Asset& asset) {
  return ItemsAmong(asset, ItemTypes{});
}

void AssetJson::Write(Asset& asset, const json& value, const ObjectFinder& findObject) {
  if (WriteAmong(asset, value, findObject, ValueTypes{})) return;
  // Constants, channels and lists all arrive here, since WriteAmong looks for variables alone.
  throw AutomationError(
      fmt::format("{} is {}; only variables can be set", asset.Name(), Article(KindName(asset))));
}

void AssetJson::Raise(Asset& asset, const json* payload, const ObjectFinder& findObject) {
  if (auto* channel = dynamic_cast<platform::EventChannel<void>*>(&asset)) {
    // A JSON null counts as no payload, so a script may send the field as null to any channel of
    // this kind.
    if (payload != nullptr && !payload->is_null()) {
      throw AutomationError(
          fmt::format("{} is a channel without payload: give no payload", asset.Name()));
    }
    channel->Raise();
    return;
  }
  if (RaiseAmong(asset, payload, findObject, PayloadTypes{})) return;
  throw AutomationError(
      fmt::format("{} is {}; only channels can be raised", asset.Name(), Article(KindName(asset))));
}

}  // namespace hoopcraft
