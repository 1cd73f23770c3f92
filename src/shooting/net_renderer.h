#pragma once

#include <glm/glm.hpp>

#include "platform/render/drawable.h"

namespace hoopcraft {

// Draws the hoop's net as thin strings through the nodes of the ClothNet on the same object,
// where the cloth has them this frame, so the net is seen to swing as balls drop through it.
class NetRenderer : public platform::ComponentOf<NetRenderer, platform::Drawable> {
 public:
  glm::vec4 color{1};
  float width = 0.012f;

  void Draw(platform::DrawContext& context) const override;
};

}  // namespace hoopcraft
