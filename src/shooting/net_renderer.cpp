/*
 * Reads the cloth's index list in pairs and adds one two-point ribbon per string, fetching the
 * node positions anew at each draw. Without a ClothNet on the object it draws nothing.
 */
#include "shooting/net_renderer.h"

#include <vector>

#include "platform/physics/cloth_net.h"
#include "platform/render/ribbon.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

void NetRenderer::Draw(platform::DrawContext& context) const {
  const auto* net = Owner().GetComponent<platform::ClothNet>();
  if (net == nullptr) return;
  const std::vector<glm::vec3>& nodes = net->Vertices();
  const std::vector<uint32_t>& strings = net->LineIndices();
  std::vector<glm::vec3> segment(2);
  const auto widthAt = [this](float) { return width; };
  const auto colorAt = [this](float) { return color; };
  // An odd index left at the end has no partner and is ignored.
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    if (strings[i] >= nodes.size() || strings[i + 1] >= nodes.size()) continue;
    segment[0] = nodes[strings[i]];
    segment[1] = nodes[strings[i + 1]];
    platform::Ribbon::Add(context.frame.world, context.camera, segment, widthAt, colorAt);
  }
}

}  // namespace hoopcraft
