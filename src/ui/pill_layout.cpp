#include "ui/pill_layout.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

void PillLayout::OnLoad() {
  _labelStart = label->Owner().GetComponent<platform::RectTransform>()->anchoredPosition.x;
}

void PillLayout::OnActivate() {
  Arrange();
}

void PillLayout::OnUpdate() {
  // Only a change of what is drawn moves anything.
  if (label->Arranged().size.x != _arrangedWidth) Arrange();
}

void PillLayout::Arrange() {
  _arrangedWidth = label->Arranged().size.x;
  const auto* pill = Owner().GetComponent<platform::RectTransform>();
  const float width = pill != nullptr ? pill->CanvasRect().Width() : 0;
  const float iconWidth = icon->sizeDelta.x;
  const float group = iconWidth + gap + _arrangedWidth;
  const float left = std::max(margin, (width - group) / 2);
  icon->anchoredPosition.x = left;
  // The label's rectangle keeps its size (its text keeps its size too): it only moves.
  label->Owner().GetComponent<platform::RectTransform>()->anchoredPosition.x =
      _labelStart + left - margin;
}

}  // namespace hoopcraft
