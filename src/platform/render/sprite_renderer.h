#pragma once

#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

namespace hoopcraft::platform {

// A flat sprite in the world, unlit: `size` metres in the object's x–y plane, centred on it,
// readable from a camera looking along +z. With `faceCamera` it turns to the camera instead.
class SpriteRenderer : public ComponentOf<SpriteRenderer, Drawable> {
 public:
  Sprite sprite;
  glm::vec4 color{1};
  glm::vec2 size{1, 1};
  bool faceCamera = false;

  void Draw(DrawContext& context) const override;
};

}  // namespace hoopcraft::platform
