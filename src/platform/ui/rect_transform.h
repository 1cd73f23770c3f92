#pragma once

#include <glm/glm.hpp>

#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

// The rectangle of a UI element, laid out inside its parent's rectangle (canvas units, y up):
//
//  - anchorMin / anchorMax (0…1 of the parent) pick the anchor rectangle in the parent; equal
//    anchors make a point, different ones stretch with the parent.
//  - sizeDelta is added to the anchor rectangle's size: with point anchors it is the size.
//  - pivot (0…1 of the element) is the point that anchoredPosition places, measured from the
//    anchor rectangle's point at the same fraction.
//
// The object's Transform acts on top of the layout, around the pivot: its local position
// moves the element (canvas units), its scale and rotation scale and turn it with its
// children. Tweens that punch or shake a UI element therefore work on the Transform.
class RectTransform : public ComponentOf<RectTransform> {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0};
  glm::vec2 sizeDelta{100, 100};

  Rect LayoutIn(const Rect& parent) const;
  glm::vec2 PivotPointIn(const Rect& parent) const;

  // Fills the parent less the margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // A rectangle of `size` whose pivot sits at `anchor` of the parent (0…1 each), moved by
  // `offset`: Place({1, 1}, {200, 80}, {-20, -20}) keeps it 20 units inside the upper right.
  void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0));

  // The laid-out rectangle in canvas units (the Transform not applied); an object outside any
  // canvas gives an empty rectangle.
  Rect CanvasRect() const;
  // What the player sees, in screen pixels (origin upper left, y down, like the pointer): the
  // bounds of the rectangle with the Transforms of the object and its ancestors applied.
  Rect ScreenRect() const;
};

}  // namespace hoopcraft::platform
