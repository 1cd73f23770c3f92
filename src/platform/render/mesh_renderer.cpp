/*
 * Queues a mesh in the frame's opaque or transparent list by its alpha; without a mesh, triangles
 * or visible colour it queues nothing.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/scene/transform.h"

namespace hoopcraft::platform {

void MeshRenderer::Draw(DrawContext& context) const {
  if (!mesh || mesh->Indices().empty() || color.a <= 0) return;
  MeshDraw draw{mesh, GetTransform().LocalToWorld(), color};
  if (color.a < 1) {
    context.frame.transparentMeshes.push_back(std::move(draw));
  } else {
    context.frame.opaqueMeshes.push_back(std::move(draw));
  }
}

}  // namespace hoopcraft::platform
