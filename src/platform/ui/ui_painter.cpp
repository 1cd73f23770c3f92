/*
 * Hooks the UI into the scene renderer: the overlay callback walks the elements and lets their
 * graphics add to the frame, and the filter keeps canvases out of the 3D view. The constructor's
 * subscriptions hold both registrations.
 */
#include "platform/ui/ui_painter.h"

#include "platform/render/scene_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_walk.h"

namespace hoopcraft::platform {

UiPainter::UiPainter(Engine& engine, SceneRenderer& renderer) {
  _overlay = renderer.AddOverlay([&engine](RenderFrame& frame, const DrawResources& resources) {
    Paint(engine, frame, resources);
  });
  // A canvas's tree is drawn here, meshes shown in its panels included, never in the court.
  _excluded = renderer.ExcludeFromView(
      [](const GameObject& object) { return object.GetComponent<Canvas>() != nullptr; });
}

void UiPainter::Paint(const Engine& engine, RenderFrame& frame, const DrawResources& resources) {
  for (const UiElement& element : UiWalk::Collect(engine)) {
    // Alpha and tint multiply down the tree, so what lies under a group at alpha 0 is skipped here
    // as well, element by element.
    if (element.alpha <= 0 || element.tint.a <= 0) continue;
    const UiPaintContext context{frame.overlay, element, resources, &frame.overlayMeshes};
    for (const auto& component : element.object->Components()) {
      const auto* graphic = dynamic_cast<const UiGraphic*>(component.get());
      if (graphic && graphic->enabled && graphic->IsActive()) graphic->Paint(context);
    }
  }
  if (const auto* focus = engine.Service<UiFocus>()) focus->PaintRing(frame.overlay, resources);
}

}  // namespace hoopcraft::platform
