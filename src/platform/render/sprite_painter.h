#pragma once

#include <glm/glm.hpp>

#include "platform/render/quad_layer.h"
#include "platform/render/rect.h"
#include "platform/render/sprite.h"

namespace hoopcraft::platform {

class IconAtlas;

enum class FillMethod { None, Horizontal, Vertical };
// Where a partial fill starts: Start is the left (horizontal) or the bottom (vertical).
enum class FillOrigin { Start, End };

struct SpriteFill {
  FillMethod method = FillMethod::None;
  FillOrigin origin = FillOrigin::Start;
  float amount = 1;  // 0…1
};

// Draws a sprite into a rectangle; shared by the UI image and the world sprite renderer.
class SpritePainter {
 public:
  // With `preserveAspect`, an icon is drawn in the largest centred square of `rect`.
  static void Paint(QuadLayer& layer, const glm::mat4& toSpace, const Sprite& sprite,
                    const IconAtlas& icons, Rect rect, glm::vec4 color, const SpriteFill& fill,
                    bool preserveAspect);
  // The part of `rect` that a fill leaves visible.
  static Rect Visible(const Rect& rect, const SpriteFill& fill);
};

}  // namespace hoopcraft::platform
