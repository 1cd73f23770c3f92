#pragma once

#include <memory>

#include "platform/render/bloom.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

// The post-processing effects a scene asks for, drawn over the whole frame.
struct PostProcessProfile {
  Bloom bloom;
};

// Puts its profile's effects on the frame. The scene renderer follows the first active volume
// it finds in the scene; without one, no post-processing is done. Copies share the profile,
// like objects made from one template share an asset.
class PostProcessVolume : public ComponentOf<PostProcessVolume> {
 public:
  std::shared_ptr<PostProcessProfile> profile = std::make_shared<PostProcessProfile>();
};

}  // namespace hoopcraft::platform
