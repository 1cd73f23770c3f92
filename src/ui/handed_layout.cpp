/*
 * Loading records the built layout, and every Apply computes from that record instead of the
 * current values, so applying the same choice twice does not mirror the element back.
 */
#include "ui/handed_layout.h"

#include <stdexcept>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"

namespace hoopcraft {

void HandedLayout::OnLoad() {
  _rect = Owner().GetComponent<platform::RectTransform>();
  if (_rect == nullptr) {
    throw std::logic_error("HandedLayout on '" + Owner().Path() + "' needs a RectTransform");
  }
  _anchorMin = _rect->anchorMin;
  _anchorMax = _rect->anchorMax;
  _pivot = _rect->pivot;
  _position = _rect->anchoredPosition;
}

void HandedLayout::OnActivate() {
  Apply(isLeftHanded->Value());
  UntilDeactivated(isLeftHanded->Observe([this](bool leftHanded) { Apply(leftHanded); }));
}

void HandedLayout::Apply(bool leftHanded) {
  // This sets the whole local rotation: with `turnOver`, any built-in angle gives way to 0 or 180.
  if (turnOver) Owner().GetTransform().SetLocalEulerAngles({0, 0, leftHanded ? 180.0f : 0.0f});
  if (!leftHanded) {
    _rect->anchorMin = _anchorMin;
    _rect->anchorMax = _anchorMax;
    _rect->pivot = _pivot;
    _rect->anchoredPosition = _position;
    return;
  }
  // Minimum and maximum trade places as they are mirrored: anchors from 0.1 to 0.3 become 0.7 to
  // 0.9. Without the trade the minimum would exceed the maximum.
  _rect->anchorMin = {1 - _anchorMax.x, _anchorMin.y};
  _rect->anchorMax = {1 - _anchorMin.x, _anchorMax.y};
  _rect->pivot = {1 - _pivot.x, _pivot.y};
  _rect->anchoredPosition = {-_position.x, _position.y};
}

}  // namespace hoopcraft
