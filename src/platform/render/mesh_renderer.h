#pragma once

#include <memory>

#include "platform/render/drawable.h"
#include "platform/render/mesh.h"

namespace hoopcraft::platform {

// Draws a mesh with the object's transform, lit, in one flat colour; an alpha below 1 makes it
// see-through. Copies share the mesh.
class MeshRenderer : public ComponentOf<MeshRenderer, Drawable> {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> shape, glm::vec4 tint)
      : mesh(std::move(shape)), color(tint) {}

  std::shared_ptr<const Mesh> mesh;
  glm::vec4 color{1};

  void Draw(DrawContext& context) const override;
};

}  // namespace hoopcraft::platform
