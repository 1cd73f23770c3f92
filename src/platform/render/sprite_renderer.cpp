/*
 * Hands the component's sprite to the shared painter as a rectangle centred on the object's
 * origin, with no partial fill and proportions kept; without icons nothing is drawn.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/billboard.h"
#include "platform/render/sprite_painter.h"

namespace hoopcraft::platform {

void SpriteRenderer::Draw(DrawContext& context) const {
  if (!context.resources.icons) return;
  const glm::mat4 placement = FlatPlacement(GetTransform(), context.camera, faceCamera);
  const Rect rect{-size * 0.5f, size};
  SpritePainter::Paint(context.frame.world, placement, sprite, *context.resources.icons, rect,
                       color, SpriteFill{}, true);
}

}  // namespace hoopcraft::platform
