#include "app/object_json.h"

#include <nlohmann/json.hpp>

#include "app/json_values.h"

namespace hoopcraft {

nlohmann::json ObjectJson::Describe(const platform::GameObject* object) {
  if (object == nullptr) return {{"exists", false}};
  const platform::Transform& transform = object->GetTransform();
  return {
      {"exists", true},
      {"activeSelf", object->ActiveSelf()},
      {"active", object->ActiveInHierarchy()},
      {"position", JsonValues::Vec3(transform.Position())},
      {"rotation", JsonValues::Vec3(transform.EulerAngles())},
  };
}

nlohmann::json ObjectJson::Tree(const std::vector<std::unique_ptr<platform::GameObject>>& objects,
                                int depth) {
  nlohmann::json nodes = nlohmann::json::array();
  for (const auto& object : objects) {
    nlohmann::json node = {
        {"name", object->Name()},
        {"activeSelf", object->ActiveSelf()},
        {"active", object->ActiveInHierarchy()},
        {"childCount", object->ChildCount()},
    };
    if (depth > 1 && object->ChildCount() > 0)
      node["children"] = Tree(object->Children(), depth - 1);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace hoopcraft
