#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/engine.h"
#include "platform/render/drawable.h"
#include "platform/render/icon_atlas.h"
#include "platform/render/render_frame.h"
#include "platform/render/renderer.h"
#include "platform/shared/signal.h"

namespace hoopcraft::platform {

class FontLibrary;

struct ScreenshotResult {
  bool ok = false;
  std::string path;
  std::string error;  // empty when ok
};

// Draws the scene each frame (the engine's Render phase): the main camera's view of every
// active drawable, then the overlays (the UI), then shows the frame. With a renderer that wants
// no frames (headless) nothing is built.
class SceneRenderer : public EngineService {
 public:
  using Overlay = std::function<void(RenderFrame&, const DrawResources&)>;
  using ScreenshotDone = std::function<void(const ScreenshotResult&)>;

  // `icons`, when valid, is the icon atlas being drawn elsewhere (IconAtlas::BuildInBackground);
  // otherwise it is drawn when first needed.
  SceneRenderer(Engine& engine, Renderer& renderer, FontLibrary* fonts,
                std::future<std::unique_ptr<IconAtlas>> icons = {});
  ~SceneRenderer() override;

  // Ambient, fog and the light used when the scene has no DirectionalLight.
  Lighting& DefaultLighting() { return _lighting; }
  // Overlays draw in the order they were added, over the 3D scene.
  [[nodiscard]] Subscription AddOverlay(Overlay overlay);
  // Objects for which `drawnElsewhere` holds are left out of the 3D view with everything under
  // them: an overlay draws them (the UI's trees, say, with the solid things shown in panels).
  [[nodiscard]] Subscription ExcludeFromView(std::function<bool(const GameObject&)> drawnElsewhere);

  // Writes the back buffer of the `afterFrames`-th frame drawn from now (1: the next one) to a
  // PNG at `path`. The result is logged, recorded (kind "screenshot") and handed to `done`. A
  // renderer without pixels (headless) fails with a message saying so. A new request replaces
  // a pending one, which fails as superseded.
  void RequestScreenshot(std::string path, int afterFrames = 1, ScreenshotDone done = {});
  bool ScreenshotPending() const { return _screenshot != nullptr; }

  // One frame: build, draw, screenshot, present. The Render phase runs it.
  void RenderNow();
  const IconAtlas& Icons();
  Renderer& Backend() { return _renderer; }

 private:
  struct PendingShot {
    std::string path;
    int framesLeft;
    ScreenshotDone done;
  };
  void Build(RenderFrame& frame);
  void Collect(const GameObject& object, std::vector<const Drawable*>& out) const;
  void FinishScreenshot(bool drawn);
  void Report(PendingShot& shot, ScreenshotResult result);

  Engine& _engine;
  Renderer& _renderer;
  FontLibrary* _fonts;
  Lighting _lighting;
  std::unique_ptr<IconAtlas> _icons;
  std::future<std::unique_ptr<IconAtlas>> _iconsBeingDrawn;
  Signal<RenderFrame&, const DrawResources&> _overlays;
  std::vector<std::pair<uint64_t, std::function<bool(const GameObject&)>>> _exclusions;
  uint64_t _lastExclusion = 0;
  RenderFrame _frame;
  std::unique_ptr<PendingShot> _screenshot;
  Subscription _renderPhase;
};

}  // namespace hoopcraft::platform
