#include "platform/app/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace hoopcraft::platform {
namespace {

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

Window::Window(Engine& engine, const WindowOptions& options) : _engine(engine) {
  OpenSdl(options);
  const bool made = CreateWithContext(options, options.msaaSamples) ||
                    (options.msaaSamples > 0 && CreateWithContext(options, 0));
  if (!made) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw DisplayError("cannot create an OpenGL 3.3 window on the '" + _driver +
                       "' video driver: " + reason);
  }
  // Vsync off is what the game asks for; some servers refuse to change it, which is harmless.
  SDL_GL_SetSwapInterval(options.swapInterval);
  _glDescription = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  RefreshSize();
  _engine.Log().Info("window {}x{} on {} ({}), {}x multisampling", _size.x, _size.y, _driver,
                     _glDescription, _msaaSamples);
}

void Window::OpenSdl(const WindowOptions& options) {
  std::string driver = options.videoDriver;
  if (driver.empty() && HasEnvironment("SDL_VIDEODRIVER")) driver = std::getenv("SDL_VIDEODRIVER");
  if (driver.empty()) {
    // Without this SDL would quietly fall back to its offscreen driver and the player would
    // see nothing at all.
    if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
      throw DisplayError(kNoDisplayMessage);
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_OVERRIDE);
  } else {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (driver.empty()) {
      _engine.Log().Debug("SDL video: {}", SDL_GetError());
      throw DisplayError(kNoDisplayMessage);
    }
    throw DisplayError("video driver '" + driver + "' failed: " + SDL_GetError());
  }
  _driver = SDL_GetCurrentVideoDriver();
}

bool Window::CreateWithContext(const WindowOptions& options, int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.size.x, options.size.y, flags);
  if (!_window) return false;
  _context = SDL_GL_CreateContext(_window);
  if (!_context || epoxy_gl_version() < 33) {
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    SDL_DestroyWindow(_window);
    _window = nullptr;
    return false;
  }
  // What the driver gave, which may be more than was asked for.
  GLint given = 0;
  glGetIntegerv(GL_SAMPLES, &given);
  _msaaSamples = given;
  return true;
}

Window::~Window() {
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Resize(glm::ivec2 size) {
  if (_driver == "offscreen") {
    // That driver's surface is a pbuffer of fixed size: a new window of the new size takes
    // over the context, with every GL object in it.
    const Uint32 flags = SDL_GetWindowFlags(_window) & (SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_Window* replacement = SDL_CreateWindow(SDL_GetWindowTitle(_window), SDL_WINDOWPOS_CENTERED,
                                               SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (replacement && SDL_GL_MakeCurrent(replacement, _context) == 0) {
      SDL_DestroyWindow(_window);
      _window = replacement;
    } else {
      _engine.Log().Warning("window resize to {}x{} failed: {}", size.x, size.y, SDL_GetError());
      if (replacement) SDL_DestroyWindow(replacement);
      SDL_GL_MakeCurrent(_window, _context);
    }
  } else {
    SDL_SetWindowSize(_window, size.x, size.y);
  }
  RefreshSize();
}

void Window::RefreshSize() {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(_window, &width, &height);
  _size = {width, height};
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(_window);
}

void Window::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  _engine.SendAppPause(paused);
}

void Window::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      RefreshSize();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      SetPaused(false);
      break;
    default:
      break;
  }
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        _engine.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      default:
        break;
    }
    _events.Raise(event);
  }
}

}  // namespace hoopcraft::platform
