#pragma once

#include "platform/render/sprite.h"
#include "platform/render/sprite_painter.h"
#include "platform/ui/ui_graphic.h"

namespace hoopcraft::platform {

// A sprite (or a plain colour) filling the element's rectangle, optionally only in part: a
// horizontal or vertical fill shows `FillAmount()` of it from the start (left or bottom) or
// the end. Icons keep their square shape unless `preserveAspect` is off.
class Image : public ComponentOf<Image, UiGraphic> {
 public:
  Image() = default;
  explicit Image(glm::vec4 tint, Sprite shape = Sprite::Solid()) : sprite(shape) { color = tint; }

  Sprite sprite;
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Start;
  bool preserveAspect = true;

  float FillAmount() const { return _fillAmount; }
  // Kept within 0…1.
  void SetFillAmount(float amount);

  void Paint(const UiPaintContext& context) const override;

 private:
  float _fillAmount = 1;
};

}  // namespace hoopcraft::platform
