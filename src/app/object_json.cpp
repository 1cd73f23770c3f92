/*
 * Turns a live scene object into JSON by asking it for known component types and writing a key for
 * what it finds. Describe starts the record with the object's own state, then hands the same JSON
 * value to three helpers, which add graphics, control and obstacle keys in place. A component that
 * is absent leaves its keys out rather than null. Tree is separate: it walks the hierarchy
 * recursively and reports names and activity only.
 */
#include "app/object_json.h"

#include <nlohmann/json.hpp>

#include "app/json_values.h"
#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "platform/animation/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_walk.h"

namespace hoopcraft {
namespace {

using nlohmann::json;

std::string SpriteName(const platform::Sprite& sprite) {
  switch (sprite.Shape()) {
    case platform::SpriteShape::Solid:
      return "Solid";
    case platform::SpriteShape::Circle:
      return "Circle";
    case platform::SpriteShape::RoundedRect:
      return "RoundedRect";
    case platform::SpriteShape::Ring:
      return "Ring";
    case platform::SpriteShape::Icon:
      return std::string(platform::IconName(sprite.GetIcon()));
    case platform::SpriteShape::Picture:
      return sprite.PictureName();
  }
  // Reached only if the shape holds a value outside the listed cases; with no default label, a
  // compiler can still warn when a new shape is left out.
  return "Solid";
}

// The lookups share keys, so the last match wins: an object with both a TextLabel and an Image
// keeps the label's "text" but reports the image's "color". A SpriteRenderer is looked at only
// when there is no Image.
void DescribeGraphics(const platform::GameObject& object, json& out) {
  if (const auto* label = object.GetComponent<platform::TextLabel>()) {
    out["text"] = label->text;
    out["color"] = JsonValues::Vec4(label->color);
  }
  if (const auto* text = object.GetComponent<platform::TextMesh>()) {
    out["text"] = text->text;
    out["color"] = JsonValues::Vec4(text->color);
  }
  if (const auto* image = object.GetComponent<platform::Image>()) {
    out["fill"] = JsonValues::Float(image->FillAmount());
    out["color"] = JsonValues::Vec4(image->color);
    out["sprite"] = SpriteName(image->sprite);
  } else if (const auto* sprite = object.GetComponent<platform::SpriteRenderer>()) {
    out["color"] = JsonValues::Vec4(sprite->color);
    out["sprite"] = SpriteName(sprite->sprite);
  }
}

void DescribeControls(const platform::GameObject& object, json& out) {
  if (const auto* control = object.GetComponent<platform::Selectable>()) {
    out["interactable"] = control->IsInteractable();
  }
  if (const auto* toggle = object.GetComponent<platform::Toggle>()) out["isOn"] = toggle->IsOn();
  if (const auto* slider = object.GetComponent<platform::Slider>()) {
    out["value"] = JsonValues::Float(slider->Value());
  }
}

// What a script needs to follow an obstacle's action: whether one runs and how many blocks
// it has begun, and where the animator stands in its clip.
void DescribeObstacle(const platform::GameObject& object, json& out) {
  // Null when there is no HumanBlocker; the hoop branch below then fills it in, so a HumanBlocker
  // wins if an object has both.
  const Abstracts::IBlocker* blocker = object.GetComponent<HumanBlocker>();
  int32_t blocks = 0;
  if (const auto* human = object.GetComponent<HumanBlocker>()) {
    blocks = human->PassedBlockCount();
  } else if (const auto* hoop = object.GetComponent<HoopBlocker>()) {
    blocker = hoop;
    blocks = hoop->PassedBlockCount();
  }
  // An object with neither blocker gets no "blocking" or "blocks" at all, so a reported 0 means a
  // real obstacle that has not begun a block.
  if (blocker != nullptr) {
    out["blocking"] = blocker->IsBlocking();
    out["blocks"] = blocks;
  }
  if (const auto* animator = object.GetComponent<platform::Animator>()) {
    out["animator"] = {{"enabled", animator->Enabled()},
                       {"state", animator->CurrentState()},
                       {"normalizedTime", JsonValues::Float(animator->NormalizedTime())}};
  }
}

}  // namespace

nlohmann::json ObjectJson::Describe(const platform::GameObject* object) {
  if (object == nullptr) return {{"exists", false}};
  const platform::Transform& transform = object->GetTransform();
  json described = {
      {"exists", true},
      {"activeSelf", object->ActiveSelf()},
      {"active", object->ActiveInHierarchy()},
      {"position", JsonValues::Vec3(transform.Position())},
      {"rotation", JsonValues::Vec3(transform.EulerAngles())},
  };
  // What a player sees of it: the canvas groups' alphas multiplied down to it.
  if (const auto element = platform::UiWalk::Resolve(*object)) {
    described["alpha"] = JsonValues::Float(element->alpha);
  }
  // The three helpers write different keys from each other and from those above, so their order
  // does not affect the result.
  DescribeGraphics(*object, described);
  DescribeControls(*object, described);
  DescribeObstacle(*object, described);
  return described;
}

nlohmann::json ObjectJson::Tree(const std::vector<std::unique_ptr<platform::GameObject>>& objects,
                                int depth) {
  // Starts as an explicit array so that an empty list gives [] and not null.
  nlohmann::json nodes = nlohmann::json::array();
  for (const auto& object : objects) {
    nlohmann::json node = {
        {"name", object->Name()},
        {"activeSelf", object->ActiveSelf()},
        {"active", object->ActiveInHierarchy()},
        {"childCount", object->ChildCount()},
    };
    // With depth 2, the children are listed by a call with depth 1, which stops there; depth 0 or
    // less still lists the given objects. "childCount" shows where the cut hid something.
    if (depth > 1 && object->ChildCount() > 0)
      node["children"] = Tree(object->Children(), depth - 1);
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace hoopcraft
