#pragma once

#include <future>
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/bitmap.h"
#include "platform/render/sprite.h"

namespace hoopcraft::platform {

// Every icon drawn once into one texture as a distance field: a texel holds 0.5 on the outline,
// more inside, less outside, so that the icon stays sharp when drawn at any size.
class IconAtlas {
 public:
  static constexpr int kCellSize = 128;
  // Texels from the outline to where the field saturates.
  static constexpr float kSpread = 10.0f;

  IconAtlas();
  // Draws the atlas on a thread of its own, so that the window can open meanwhile. The future is
  // empty where no thread can be started; the atlas is then drawn when it is first needed.
  static std::future<std::unique_ptr<IconAtlas>> BuildInBackground();

  const std::shared_ptr<const Bitmap>& Texture() const { return _bitmap; }
  // (u0, v0, u1, v1) of the icon's cell; v0 is the top row.
  glm::vec4 UvRect(Icon icon) const;

  // The icon's distance in icon space (−1…1 on both axes, y up): negative inside, in units of
  // half the icon's width. Pure; exposed for tests.
  static float Distance(Icon icon, glm::vec2 point);

 private:
  int _columns;
  std::shared_ptr<const Bitmap> _bitmap;
};

}  // namespace hoopcraft::platform
