#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/quad_layer.h"

namespace hoopcraft::platform {

// A strip through world points that turns its face to the camera: what lines and trails draw.
class Ribbon {
 public:
  // `t` runs 0…1 from the first point to the last; width and colour are asked for each point.
  static void Add(QuadLayer& layer, const CameraView& camera, const std::vector<glm::vec3>& points,
                  const std::function<float(float t)>& width,
                  const std::function<glm::vec4(float t)>& color);
};

}  // namespace hoopcraft::platform
