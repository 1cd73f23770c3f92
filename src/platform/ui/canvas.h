#pragma once

#include <glm/glm.hpp>

#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

enum class CanvasScaleMode {
  // The reference resolution fits inside the screen, as large as it can: a portrait layout
  // looks the same on a phone and in a desktop window, which only adds room at the sides.
  ScaleWithScreen,
  // One canvas unit is one pixel.
  ConstantPixelSize,
};

// The root of a screen-space UI tree: it covers the whole screen. Its descendants with a
// RectTransform are laid out inside it in canvas units (origin lower left, y up). Canvases draw
// by sortOrder, then in tree order; a canvas inside another counts as a plain element.
class Canvas : public ComponentOf<Canvas> {
 public:
  glm::vec2 referenceResolution{1080, 1920};
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreen;
  int sortOrder = 0;
  // Every label under the canvas asks for its font size times this; see TextLabel.
  float textScale = 1;

  // Screen pixels per canvas unit.
  float ScaleFor(glm::ivec2 screen) const;
  // The canvas in canvas units: the screen divided by the scale.
  Rect RectFor(glm::ivec2 screen) const;
};

}  // namespace hoopcraft::platform
