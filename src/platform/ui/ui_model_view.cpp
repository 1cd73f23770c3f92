#include "platform/ui/ui_model_view.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace hoopcraft::platform {
namespace {

struct Shown {
  const MeshRenderer* renderer;
  glm::mat4 pose;  // relative to the view's object
};

void CollectShown(const GameObject& object, const glm::mat4& toView, std::vector<Shown>& out) {
  for (const auto& child : object.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    const auto* renderer = child->GetComponent<MeshRenderer>();
    if (renderer != nullptr && renderer->enabled && renderer->IsActive() && renderer->mesh &&
        !renderer->mesh->Indices().empty()) {
      out.push_back({renderer, toView * child->GetTransform().LocalToWorld()});
    }
    CollectShown(*child, toView, out);
  }
}

// The farthest any of them reaches from the view's origin (their bounding boxes would make a
// ball look a good deal smaller than it is).
float Reach(const std::vector<Shown>& shown) {
  float reach = 0;
  for (const Shown& each : shown) {
    for (const MeshVertex& vertex : each.renderer->mesh->Vertices()) {
      reach = std::max(reach, glm::length(glm::vec3(each.pose * glm::vec4(vertex.position, 1))));
    }
  }
  return reach;
}

}  // namespace

void UiModelView::Paint(const UiPaintContext& context) const {
  if (context.meshes == nullptr) return;
  std::vector<Shown> shown;
  CollectShown(Owner(), GetTransform().WorldToLocal(), shown);
  const float reach = Reach(shown);
  if (shown.empty() || reach <= 0) return;
  const Rect screen = context.element.ScreenBounds();
  const float scale = fill * std::min(screen.Width(), screen.Height()) / (2 * reach);
  const glm::vec2 centre = screen.Center();
  // Up in the object is up the screen, which runs down in pixels.
  glm::mat4 toScreen = glm::translate(glm::mat4(1), glm::vec3(centre, 0));
  toScreen = glm::scale(toScreen, glm::vec3(scale, -scale, scale));
  toScreen = glm::rotate(toScreen, glm::radians(-pitch), glm::vec3(1, 0, 0));
  for (const Shown& each : shown) {
    context.meshes->push_back(
        {each.renderer->mesh, toScreen * each.pose, context.Shade(each.renderer->color)});
  }
}

}  // namespace hoopcraft::platform
