/*
 * Sets up what a game draws with and takes input through, registering each service with the engine
 * and returning plain pointers to some of them. The settings come first, since the window's sample
 * count and the GL renderer both depend on them. A headless run gets a null renderer and no
 * window; the steps after that branch are the same for both kinds of run.
 */
#include "platform/app/graphics.h"

#include "platform/app/input_link.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/render/font_library.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_painter.h"

namespace hoopcraft::platform {

Graphics InstallGraphics(Engine& engine, const GraphicsOptions& options) {
  Graphics graphics;
  const GraphicsSettings& settings = engine.SetService(
      std::make_unique<GraphicsSettings>(options.lowGraphics || kGlesBuild, options.msaaSamples));
  // Drawn while the window opens, which takes the main thread a good part of the start-up.
  std::future<std::unique_ptr<IconAtlas>> icons;
  // Headless, the future stays empty, so its receiver must test valid() before calling get().
  if (!options.headless) icons = IconAtlas::BuildInBackground();
  // The window goes in first so that it is destroyed last: the GL objects need its context.
  if (options.headless) {
    graphics.renderer =
        &engine.SetService<Renderer>(std::make_unique<NullRenderer>(options.headlessScreen));
  } else {
    WindowOptions window = options.window;
    window.msaaSamples = settings.WindowMsaaSamples();
    graphics.window = &engine.SetService(std::make_unique<Window>(engine, window));
    graphics.renderer =
        &engine.SetService<Renderer>(std::make_unique<GlRenderer>(*graphics.window, settings));
    // The two counts differ in kind: the settings' is what was asked for, the window's is what the
    // driver granted.
    if (settings.SceneBuffered()) {
      engine.Log().Info("the scene is drawn with {}x multisampling, in the bloom's buffer",
                        settings.MsaaSamples());
    } else {
      engine.Log().Info("the scene is drawn with {}x multisampling, in the window",
                        graphics.window->MsaaSamples());
    }
  }
  if (!engine.Service<Pointer>()) engine.SetService(std::make_unique<Pointer>(engine));
  if (!engine.Service<Keyboard>()) engine.SetService(std::make_unique<Keyboard>(engine));
  // The link's constructor passes the renderer's screen size to the Pointer at once, so both are
  // installed before it.
  engine.SetService(std::make_unique<InputLink>(engine, graphics.window));
  graphics.fonts = &engine.SetService(std::make_unique<FontLibrary>(engine.Log()));
  graphics.ui = &engine.SetService(std::make_unique<UiInput>(engine));
  engine.SetService(std::make_unique<UiFocus>(engine));
  graphics.scene = &engine.SetService(std::make_unique<SceneRenderer>(
      engine, *graphics.renderer, graphics.fonts, std::move(icons)));
  engine.SetService(std::make_unique<UiPainter>(engine, *graphics.scene));
  return graphics;
}

}  // namespace hoopcraft::platform
