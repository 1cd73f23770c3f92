#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/render/rect.h"

namespace hoopcraft::platform {

class Engine;
class GameObject;
class RectTransform;
class Selectable;

// One UI object as laid out this frame.
struct UiElement {
  GameObject* object = nullptr;
  // nullptr: an object without a RectTransform, which takes its parent's rectangle.
  const RectTransform* rect = nullptr;
  Rect layout;               // canvas units, the Transform not applied
  glm::mat4 toScreen{1};     // canvas units of `layout` → screen pixels (y down)
  float alpha = 1;           // canvas group alphas multiplied down
  glm::vec4 tint{1};         // controls' pressed and disabled looks multiplied down
  bool interactable = true;  // every enclosing canvas group is interactable
  bool blocksRaycasts = true;
  float pixelsPerUnit = 1;  // vertical screen pixels per canvas unit here
  int depth = 0;            // 0 for the canvas itself
  float textScale = 1;      // the canvas's text scale

  // Screen-pixel bounds of `layout` after `toScreen`.
  Rect ScreenBounds() const;
  // The screen point in `layout`'s frame; nullopt when the element is squashed flat.
  std::optional<glm::vec2> ToLayout(glm::vec2 screen) const;
};

// Lays the UI out from the canvases down, for drawing, hit-testing and queries.
class UiWalk {
 public:
  // Every UI object active in the hierarchy, in draw order (later on top): canvases by sort
  // order then tree order; within one, depth first, each parent before its children.
  static std::vector<UiElement> Collect(const Engine& engine);
  // One object laid out through its ancestors, active or not; nullopt outside a canvas.
  static std::optional<UiElement> Resolve(const GameObject& object);

 private:
  static UiElement Root(GameObject& canvasObject, glm::ivec2 screen);
  static UiElement Child(const UiElement& parent, GameObject& object);
  static void Descend(const UiElement& parent, std::vector<UiElement>& out);
};

}  // namespace hoopcraft::platform
