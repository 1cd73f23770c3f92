/*
 * Turns a screen size in pixels into a scale and a canvas rectangle; the scale falls back to 1 for
 * an empty size, so RectFor never divides by zero.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

namespace hoopcraft::platform {

float Canvas::ScaleFor(glm::ivec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  // The tighter axis wins: a 1080x1920 reference on a 1920x1080 screen gives min(1.78, 0.5625) =
  // 0.5625, a canvas about 3413x1920 units.
  return std::min(static_cast<float>(screen.x) / referenceResolution.x,
                  static_cast<float>(screen.y) / referenceResolution.y);
}

Rect Canvas::RectFor(glm::ivec2 screen) const {
  return Rect{{0, 0}, glm::vec2(screen) / ScaleFor(screen)};
}

}  // namespace hoopcraft::platform
