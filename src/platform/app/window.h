#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/app/engine.h"
#include "platform/app/window_placement.h"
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
  // The client area in screen units, centred on the first display, windowed. Empty: where the
  // player left the window last time (the preference store's window keys, when that store is
  // installed), else the largest 9:16 portrait that fits the first display's usable area (see
  // WindowPlacement).
  std::optional<glm::ivec2> size;
  bool resizable = true;
  // Empty: $SDL_VIDEODRIVER when it is set, else x11, then wayland. "offscreen" draws real GL
  // frames without any display (EGL on Mesa): screenshot tests use it.
  std::string videoDriver;
  // Multisampling samples per pixel (InstallGraphics takes them from GraphicsSettings); the
  // window opens without it when the driver refuses.
  int msaaSamples = 4;
  int swapInterval = 0;
  // Off: F11 and Alt+Enter do nothing and the player cannot resize the window (a recording
  // played back keeps the size it was made at).
  bool playerSized = true;
  // Whether the player's size, place and fullscreen are remembered in the preference store and
  // used again at the next start (a desktop window). A browser's canvas takes the page's size.
  bool rememberPlacement = true;
  // Draws at the display's full pixel density where a window unit holds several pixels (a
  // phone's screen in a browser): Size() is then in pixels and PixelsPerUnit() above 1.
  bool highDpi = false;
};

// The game's SDL window with its OpenGL context (an engine service): 3.3 core on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser (render/gl_api.h).
//
// It owns the SDL event queue: PumpEvents, which the main loop calls before each frame (see
// WindowedRunner), polls every pending event, acts on those that are the window's own, then
// hands each event to Events() observers. Other modules (the pointer and the keyboard, through
// InputLink) read SDL events there and never poll the queue themselves, which would steal
// events from each other. The window's own events:
//
// - Quit (the close button): RequestQuit.
// - The app going to the background: the window minimised, hidden or losing the keyboard
//   focus (or a phone's app going to the background) sends OnAppPause(true) to the engine's
//   components, once; the window back in front with the focus sends OnAppPause(false).
// - F11 and Alt+Enter toggle fullscreen (the desktop's own resolution).
// - Size changes keep Size() current. The player's size, place and fullscreen are remembered
//   in the preference store (when one is installed) half a second after the window settles,
//   when fullscreen is toggled and when the window is closed; the window can be made no
//   smaller than WindowPlacement::SmallestSize.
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
  // Drawable pixels per window unit, the unit of SDL's mouse positions (1 unless highDpi).
  glm::vec2 PixelsPerUnit() const;
  void Resize(glm::ivec2 size);
  void PumpEvents();
  Signal<const SDL_Event&>& Events() { return _events; }
  void SwapBuffers();

  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  // Minimised, hidden, without the focus or sent to the background: the game is paused.
  bool InBackground() const { return _paused; }
  // Whether going to the background and back reaches the engine (SendAppPause); on by default.
  // A recording played back turns it off: it brings its own pauses.
  void SetReportsBackground(bool reports) { _reportsBackground = reports; }
  // The windowed place and size (kept while fullscreen) and whether it is fullscreen.
  WindowPlacement Placement() const;
  // The client area's smallest size.
  glm::ivec2 MinimumSize() const;

  const std::string& VideoDriver() const { return _driver; }
  const std::string& GlDescription() const { return _glDescription; }
  int MsaaSamples() const { return _msaaSamples; }

 private:
  struct Background {
    bool minimised = false;
    bool hidden = false;
    bool unfocused = false;
    bool suspended = false;  // a phone's app sent to the background
    bool Any() const { return minimised || hidden || unfocused || suspended; }
  };

  void OpenSdl(const WindowOptions& options);
  WindowPlacement ChoosePlacement(const WindowOptions& options,
                                  const WindowPlacement::Frame& frame) const;
  bool CreateWithContext(const WindowOptions& options, const WindowPlacement& placement,
                         int samples);
  void SettlePlacement(const WindowOptions& options, WindowPlacement placement);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void UpdateBackground();
  void RefreshSize();
  void NoteWindowedPlacement();
  void SavePlacementIfSettled();
  void SavePlacement();

  Engine& _engine;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  glm::ivec2 _size{0};
  std::string _driver;
  std::string _glDescription;
  int _msaaSamples = 0;
  bool _rememberPlacement = true;
  Background _background;
  bool _paused = false;
  bool _reportsBackground = true;
  bool _playerSized = true;
  // The windowed place and size, as last seen while windowed.
  WindowPlacement _windowed;
  // SDL ticks of the last change not yet saved.
  std::optional<uint64_t> _unsavedSince;
  Signal<const SDL_Event&> _events;
};

}  // namespace hoopcraft::platform
