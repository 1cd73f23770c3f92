/*
 * Installs graphics on an engine for tests and turns a missing display into a returned reason
 * instead of an exception.
 */
#include "support/install_offscreen_graphics.h"

#include "support/graphics_drivers.h"

namespace hoopcraft::testing {

std::optional<std::string> InstallOffscreenGraphics(platform::Engine& engine, glm::ivec2 windowSize,
                                                    platform::Graphics& graphics) {
  platform::GraphicsOptions options;
  options.window.videoDriver = "offscreen";
  options.window.size = windowSize;
  try {
    graphics = platform::InstallGraphics(engine, options);
    KeepGraphicsDriversLoaded();
  } catch (const platform::DisplayError& error) {
    // Only a DisplayError becomes a reason to skip; `graphics` then keeps the caller's value, as
    // the assignment never ran.
    return std::string("no OpenGL 3.3 context can be created here: ") + error.what();
  }
  return std::nullopt;
}

}  // namespace hoopcraft::testing
