#pragma once

#include "platform/app/engine.h"
#include "platform/render/drawable.h"
#include "platform/render/render_frame.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

class SceneRenderer;

// Draws the UI over the 3D scene, as an overlay of the scene renderer (an engine service that
// holds its overlay for as long as it lives).
class UiPainter : public EngineService {
 public:
  UiPainter(Engine& engine, SceneRenderer& renderer);

  // Every active graphic of every canvas, in draw order, into the frame's overlay; then the
  // keyboard focus's ring, over everything.
  static void Paint(const Engine& engine, RenderFrame& frame, const DrawResources& resources);

 private:
  Subscription _overlay;
  Subscription _excluded;
};

}  // namespace hoopcraft::platform
