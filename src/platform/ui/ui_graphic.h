#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/drawable.h"
#include "platform/render/quad_layer.h"
#include "platform/render/render_frame.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_walk.h"

namespace hoopcraft::platform {

struct UiPaintContext {
  QuadLayer& layer;
  const UiElement& element;
  const DrawResources& resources;
  // Solid things drawn over the UI (see RenderFrame::overlayMeshes); nullptr when the painter
  // takes none.
  std::vector<MeshDraw>* meshes = nullptr;

  // A graphic's colour as drawn here: tinted by the controls above it and faded by the groups.
  glm::vec4 Shade(glm::vec4 color) const {
    color *= element.tint;
    color.a *= element.alpha;
    return color;
  }
};

// Something the UI draws in its element's rectangle: an image or a text label.
//
// `raycastTarget` makes it stop presses (a modal panel's backdrop); it is off by default so
// that icons and labels over the court let presses through to the game. Controls (buttons,
// toggles, sliders) take presses over their own rectangle whatever their graphics say.
class UiGraphic : public Component {
 public:
  glm::vec4 color{1};
  bool raycastTarget = false;
  bool enabled = true;

  virtual void Paint(const UiPaintContext& context) const = 0;
};

}  // namespace hoopcraft::platform
