#pragma once

#include "platform/render/camera.h"
#include "platform/render/render_frame.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

class FontLibrary;
class IconAtlas;

// What drawing needs besides the scene: fonts (nullptr when none are installed) and icons.
struct DrawResources {
  FontLibrary* fonts = nullptr;
  const IconAtlas* icons = nullptr;
};

struct DrawContext {
  RenderFrame& frame;
  const CameraView& camera;
  const DrawResources& resources;
  double time = 0;  // game time, seconds
};

// A component that draws into the 3D scene. The scene renderer calls Draw once per frame for
// each active one whose `enabled` is set, from the farthest to the nearest.
class Drawable : public Component {
 public:
  bool enabled = true;
  virtual void Draw(DrawContext& context) const = 0;
};

}  // namespace hoopcraft::platform
