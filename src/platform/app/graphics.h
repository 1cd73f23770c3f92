#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/app/build_flags.h"
#include "platform/app/engine.h"
#include "platform/app/graphics_settings.h"
#include "platform/app/window.h"
#include "platform/render/renderer.h"

namespace hoopcraft::platform {

class FontLibrary;
class SceneRenderer;
class UiInput;

struct GraphicsOptions {
  bool headless = false;
  // The low-graphics mode (--graphics low, and every GLES build): what costs the most for the
  // least to see, the bloom and the multisampling, is left out.
  bool lowGraphics = kGlesBuild;
  // Multisampling samples per pixel (--msaa); unset: as GraphicsSettings chooses.
  std::optional<int> msaaSamples;
  // Its multisampling is the settings' (window.msaaSamples is not read).
  WindowOptions window;
  // The screen a headless run lays its UI out on.
  glm::ivec2 headlessScreen = Renderer::kHeadlessScreen;
};

// What InstallGraphics put in place; all of it is also reachable as engine services.
struct Graphics {
  Window* window = nullptr;  // nullptr when headless
  Renderer* renderer = nullptr;
  FontLibrary* fonts = nullptr;
  SceneRenderer* scene = nullptr;
  UiInput* ui = nullptr;
};

// Installs the drawing services: the graphics settings, the window and the GL renderer (or,
// headless, the null renderer), the input's link to them (and a Pointer and a Keyboard, when
// none is installed yet), the fonts, the scene renderer (drawing in the Render phase), the UI's
// input routing, its keyboard focus and its painter.
// Throws DisplayError when a window is wanted but cannot be opened. A windowed game then runs
// its frames with WindowedRunner, which pumps the window's events.
Graphics InstallGraphics(Engine& engine, const GraphicsOptions& options);

}  // namespace hoopcraft::platform
