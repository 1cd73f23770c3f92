#include "ui/icon_row.h"

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft {

namespace {

// The holder's place, when its icon shows and so takes a place in the row.
platform::RectTransform* ShownPlace(platform::GameObject& holder) {
  auto* rect = holder.GetComponent<platform::RectTransform>();
  if (rect == nullptr || holder.ChildCount() == 0 || !holder.Child(0).ActiveSelf()) return nullptr;
  return rect;
}

}  // namespace

// Two walks over the holders rather than a list of the shown ones: the row is arranged every
// frame, and a frame allocates nothing.
void IconRow::Arrange() {
  const auto& children = Owner().Children();
  size_t shown = 0;
  for (size_t i = firstHolder; i < children.size(); ++i) {
    if (ShownPlace(*children[i]) != nullptr) ++shown;
  }
  const float middle = (static_cast<float>(shown) - 1) / 2;
  size_t place = 0;
  for (size_t i = firstHolder; i < children.size(); ++i) {
    if (auto* rect = ShownPlace(*children[i])) {
      rect->anchoredPosition.x = (static_cast<float>(place++) - middle) * spacing;
    }
  }
}

}  // namespace hoopcraft
