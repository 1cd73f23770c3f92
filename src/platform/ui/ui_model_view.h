#pragma once

#include "platform/ui/ui_graphic.h"

namespace hoopcraft::platform {

// Holds up the solid things under it in its rectangle, over the rest of the UI: an object shown
// in a panel. Every MeshRenderer below it is drawn with its pose relative to this object, seen
// from the front, tilted `pitch` degrees to show a little of its top, and scaled so that the
// whole of them spans `fill` of the rectangle's shorter side. Their own turning and moving shows
// as it happens; the scene renderer leaves them out of the 3D view (they live under a canvas).
class UiModelView : public ComponentOf<UiModelView, UiGraphic> {
 public:
  float fill = 0.8f;
  float pitch = 15;

  void Paint(const UiPaintContext& context) const override;
};

}  // namespace hoopcraft::platform
