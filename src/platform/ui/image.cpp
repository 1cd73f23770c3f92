/*
 * Keeps the fill amount valid and hands the sprite, its fill and the shaded colour to
 * SpritePainter; without an icon set nothing is drawn, not even a plain colour.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace hoopcraft::platform {

void Image::SetFillAmount(float amount) {
  // NaN is caught first because clamp's comparisons would all fail and let it through.
  _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Paint(const UiPaintContext& context) const {
  if (!context.resources.icons) return;
  const SpriteFill fill{fillMethod, fillOrigin, _fillAmount};
  SpritePainter::Paint(context.layer, context.element.toScreen, sprite, *context.resources.icons,
                       context.element.layout, context.Shade(color), fill, preserveAspect);
}

}  // namespace hoopcraft::platform
