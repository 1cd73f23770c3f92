/*
 * Computes a UI element's rectangle from its anchors, pivot, size and offset. Stretch and Place
 * only write those fields, which LayoutIn later reads against a parent rectangle. CanvasRect and
 * ScreenRect instead resolve the owner through UiWalk on each call, and give an empty rectangle
 * when that yields no element.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/ui_walk.h"

namespace hoopcraft::platform {

Rect RectTransform::LayoutIn(const Rect& parent) const {
  const glm::vec2 low = parent.min + parent.size * anchorMin;
  const glm::vec2 high = parent.min + parent.size * anchorMax;
  const glm::vec2 size = high - low + sizeDelta;
  // With Place({1, 1}, {200, 80}, {-20, -20}) in a 1080x1920 parent at the origin, the pivot point
  // is (1060, 1900) and the lower left corner (860, 1820).
  const glm::vec2 pivotPoint = low + (high - low) * pivot + anchoredPosition;
  return Rect{pivotPoint - size * pivot, size};
}

glm::vec2 RectTransform::PivotPointIn(const Rect& parent) const {
  const Rect rect = LayoutIn(parent);
  return rect.min + rect.size * pivot;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
  // The centred pivot must shift by half the margins' difference: left 10 and right 30 in a width
  // of 100 give size 60 and shift -10, so the element spans 10 to 70.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = offset;
}

Rect RectTransform::CanvasRect() const {
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  return element ? element->layout : Rect{};
}

Rect RectTransform::ScreenRect() const {
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  return element ? element->ScreenBounds() : Rect{};
}

}  // namespace hoopcraft::platform
