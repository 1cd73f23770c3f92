#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/game_object.h"

namespace hoopcraft {

// Scene objects as the automation console reports them.
class ObjectJson {
 public:
  ObjectJson() = delete;

  // "exists", "activeSelf", "active" (in the hierarchy), world "position" and "rotation"
  // (Euler degrees), and what its components show: "alpha" (effective, inside a canvas),
  // "text", "color" [r, g, b, a], "fill", "sprite" (a shape or icon name), "interactable"
  // (effective), "isOn" (toggle), "value" (slider). {"exists": false} for no object.
  static nlohmann::json Describe(const platform::GameObject* object);
  // Each object's "name", "activeSelf", "active" and "childCount", with its "children" in the
  // same form down to `depth` levels (1: these objects only).
  static nlohmann::json Tree(const std::vector<std::unique_ptr<platform::GameObject>>& objects,
                             int depth);
};

}  // namespace hoopcraft
