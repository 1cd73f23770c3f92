#include "ui/icon_row.h"

#include <vector>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft {

void IconRow::Arrange() {
  std::vector<platform::RectTransform*> shown;
  const auto& children = Owner().Children();
  for (size_t i = firstHolder; i < children.size(); ++i) {
    platform::GameObject& holder = *children[i];
    auto* rect = holder.GetComponent<platform::RectTransform>();
    if (rect != nullptr && holder.ChildCount() > 0 && holder.Child(0).ActiveSelf()) {
      shown.push_back(rect);
    }
  }
  const float middle = (static_cast<float>(shown.size()) - 1) / 2;
  for (size_t i = 0; i < shown.size(); ++i) {
    shown[i]->anchoredPosition.x = (static_cast<float>(i) - middle) * spacing;
  }
}

}  // namespace hoopcraft
