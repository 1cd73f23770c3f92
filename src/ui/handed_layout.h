#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class RectTransform;
}

// Puts its UI element on the other side of the screen for a left-handed player: while
// `isLeftHanded` is on, its RectTransform is the mirror image, across the parent's vertical
// centre line, of the layout it was built with (anchors, pivot and offset), and that layout
// again while it is off. It follows every change at once. With `turnOver` the mirrored element
// is also turned half round, so that an arrow points the other way.
class HandedLayout : public platform::ComponentOf<HandedLayout> {
 public:
  platform::Variable<bool>* isLeftHanded = nullptr;
  bool turnOver = false;

  // The element has no RectTransform: a set-up error (std::logic_error).
  void OnLoad() override;
  void OnActivate() override;

  void Apply(bool leftHanded);

 private:
  platform::RectTransform* _rect = nullptr;
  glm::vec2 _anchorMin{0};
  glm::vec2 _anchorMax{0};
  glm::vec2 _pivot{0};
  glm::vec2 _position{0};
};

}  // namespace hoopcraft
