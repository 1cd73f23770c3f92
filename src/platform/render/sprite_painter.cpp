/*
 * Turns a sprite and a rectangle into one quad for a layer. Paint takes the quad's mode, radius,
 * texture and texture coordinates from the sprite's shape, may shrink the rectangle to keep
 * proportions, and asks Visible which part a partial fill leaves. The layer gets both the full and
 * the visible rectangle.
 */
#include "platform/render/sprite_painter.h"

#include <algorithm>

#include "platform/render/icon_atlas.h"

namespace hoopcraft::platform {
namespace {

// The largest rectangle of the given width-to-height ratio centred in `rect`.
Rect Fitted(const Rect& rect, float aspect) {
  // With aspect 1, a 4 by 2 rectangle is too wide and becomes 2 by 2; a 2 by 4 one keeps its width
  // and loses height.
  glm::vec2 size = rect.size;
  if (size.x > size.y * aspect) {
    size.x = size.y * aspect;
  } else {
    size.y = size.x / aspect;
  }
  return Rect{rect.Center() - size * 0.5f, size};
}

}  // namespace

Rect SpritePainter::Visible(const Rect& rect, const SpriteFill& fill) {
  if (fill.method == FillMethod::None) return rect;
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
  Rect visible = rect;
  visible.size[axis] = rect.size[axis] * amount;
  // A fill from the end moves the lower edge up: with min 0, size 10 and amount 0.3 the visible
  // part runs from 7 to 10.
  if (fill.origin == FillOrigin::End) visible.min[axis] = rect.Max()[axis] - visible.size[axis];
  return visible;
}

void SpritePainter::Paint(QuadLayer& layer, const glm::mat4& toSpace, const Sprite& sprite,
                          const IconAtlas& icons, Rect rect, glm::vec4 color,
                          const SpriteFill& fill, bool preserveAspect) {
  if (color.a <= 0) return;
  const float halfMin = std::min(rect.size.x, rect.size.y) * 0.5f;
  QuadLayer::Shape shape;
  glm::vec4 uv(0, 0, 1, 1);
  switch (sprite.Shape()) {
    case SpriteShape::Solid:
      shape.mode = QuadMode::Solid;
      break;
    case SpriteShape::Circle:
      shape.mode = QuadMode::RoundedRect;
      shape.radius = halfMin;
      break;
    case SpriteShape::RoundedRect:
      shape.mode = QuadMode::RoundedRect;
      shape.radius = std::clamp(sprite.CornerRadius(), 0.0f, halfMin);
      break;
    case SpriteShape::Ring:
      shape.mode = QuadMode::Ring;
      shape.radius = halfMin;
      shape.thickness = std::clamp(sprite.Thickness(), 0.0f, halfMin);
      break;
    case SpriteShape::Icon:
      shape.mode = QuadMode::Distance;
      shape.texture = icons.Texture();
      uv = icons.UvRect(sprite.GetIcon());
      if (preserveAspect) {
        const glm::vec2 square(halfMin * 2);
        rect = Rect{rect.Center() - square * 0.5f, square};
      }
      break;
    case SpriteShape::Picture: {
      const std::shared_ptr<const Bitmap>& pixels = sprite.PicturePixels();
      if (!pixels || pixels->Width() <= 0 || pixels->Height() <= 0) return;
      shape.mode = QuadMode::Picture;
      shape.texture = pixels;
      if (preserveAspect) {
        // The size check above keeps this ratio from dividing by zero.
        rect = Fitted(rect,
                      static_cast<float>(pixels->Width()) / static_cast<float>(pixels->Height()));
      }
      break;
    }
  }
  // The fill is measured on the fitted rectangle, so an amount of 0.5 shows half of the picture,
  // not half of the original box.
  layer.AddRect(toSpace, rect, Visible(rect, fill), color, shape, uv);
}

}  // namespace hoopcraft::platform
