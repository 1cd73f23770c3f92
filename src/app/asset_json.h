#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/shared/asset.h"

namespace hoopcraft {

// Shared assets as the automation console reads, writes and raises them in JSON:
//   int, float, bool, string    the JSON number, bool or string (floats as JsonValues writes them)
//   vector2, vector3            [x, y] and [x, y, z]
//   object                      the object's path ("Game/Courts/Court1"), or null
// Failures throw an AutomationError that says what the asset is and what it needs.
class AssetJson {
 public:
  // Turns the text of an object payload or value (a path, or a word the console knows) into
  // the object; throws AutomationError when there is none.
  using ObjectFinder = std::function<platform::GameObject*(const std::string& text)>;

  AssetJson() = delete;

  // "int variable", "float constant", "object channel", "zone list", ...
  static std::string KindName(const platform::Asset& asset);
  // The same with its article: "an int variable", "a float constant".
  static std::string KindWithArticle(const platform::Asset& asset);
  // The value of a variable or constant; empty for channels and lists.
  static std::optional<nlohmann::json> Value(const platform::Asset& asset);
  // The names of a list's items in order (a zone's name, an object's name, null for an object
  // that is gone); empty for the other kinds.
  static std::optional<nlohmann::json> ListItems(const platform::Asset& asset);
  // Writes a variable as a component would (an equal value notifies nobody).
  static void Write(platform::Asset& asset, const nlohmann::json& value,
                    const ObjectFinder& findObject);
  // Raises a channel; `payload` is null when none was given, which a channel without payload
  // needs and an object channel reads as "no object".
  static void Raise(platform::Asset& asset, const nlohmann::json* payload,
                    const ObjectFinder& findObject);
};

}  // namespace hoopcraft
