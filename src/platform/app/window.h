#pragma once

#include <glm/glm.hpp>
#include <stdexcept>
#include <string>

#include "platform/app/engine.h"
#include "platform/shared/signal.h"
#include "platform/shared/subscription.h"

union SDL_Event;
struct SDL_Window;

namespace hoopcraft::platform {

// There is no display to open a window on, or no OpenGL 3.3 context could be made.
class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Hoopcraft";
  glm::ivec2 size{540, 960};
  bool resizable = true;
  // Empty: $SDL_VIDEODRIVER when it is set, else x11, then wayland. "offscreen" draws real GL
  // frames without any display (EGL on Mesa): screenshot tests use it.
  std::string videoDriver;
  // Multisampling samples per pixel (InstallGraphics takes them from GraphicsSettings); the
  // window opens without it when the driver refuses.
  int msaaSamples = 4;
  int swapInterval = 0;
};

// The game's SDL window with its OpenGL 3.3 core context (an engine service).
//
// It owns the SDL event queue: PumpEvents, which the main loop calls before each frame (see
// WindowedRunner), polls every pending event, acts on quit (RequestQuit), app pause and resume
// (minimised or sent to the background) and size changes, then hands each event to Events()
// observers. Other modules (the pointer, through PointerLink) read SDL events there and never
// poll the queue themselves, which would steal events from each other.
class Window : public EngineService {
 public:
  static constexpr const char* kNoDisplayMessage =
      "no display found: run with --headless, or set SDL_VIDEODRIVER=offscreen";

  // Throws DisplayError.
  Window(Engine& engine, const WindowOptions& options);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable pixels.
  glm::ivec2 Size() const { return _size; }
  void Resize(glm::ivec2 size);
  void PumpEvents();
  Signal<const SDL_Event&>& Events() { return _events; }
  void SwapBuffers();

  const std::string& VideoDriver() const { return _driver; }
  const std::string& GlDescription() const { return _glDescription; }
  int MsaaSamples() const { return _msaaSamples; }

 private:
  void OpenSdl(const WindowOptions& options);
  bool CreateWithContext(const WindowOptions& options, int samples);
  void HandleWindowEvent(const SDL_Event& event);
  void SetPaused(bool paused);
  void RefreshSize();

  Engine& _engine;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  glm::ivec2 _size{0};
  std::string _driver;
  std::string _glDescription;
  int _msaaSamples = 0;
  bool _paused = false;
  Signal<const SDL_Event&> _events;
};

}  // namespace hoopcraft::platform
