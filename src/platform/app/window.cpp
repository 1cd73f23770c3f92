/*
 * Opens the SDL window with its GL context, then keeps its size, remembered place and background
 * state current from SDL's events. The constructor picks a video driver, chooses a placement,
 * creates window and context, and corrects the placement once the window's frame can be measured.
 * After that PumpEvents drives the rest: the window reacts to an event first, then the observers
 * get it. A move or resize only starts a timer, and the preference store is written by a later
 * pump, on quitting or when fullscreen is toggled.
 */
#include "platform/app/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/storage/preference_store.h"

namespace hoopcraft::platform {
namespace {

using Area = WindowPlacement::Area;

// A window being dragged or resized sends a stream of events: it is remembered once it rests.
constexpr uint64_t kSettledMilliseconds = 500;
// Where no display reports its area.
constexpr Area kFallbackArea{{0, 0}, {540, 960}};

// A variable set to an empty string counts as unset.
bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::vector<Area> UsableAreas() {
  std::vector<Area> areas;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect rect;
    // Displays that fail the query or report no area are left out, so the list can be empty;
    // FirstArea then answers with the fallback.
    if (SDL_GetDisplayUsableBounds(i, &rect) == 0 && rect.w > 0 && rect.h > 0) {
      areas.push_back({{rect.x, rect.y}, {rect.w, rect.h}});
    }
  }
  return areas;
}

Area FirstArea(const std::vector<Area>& areas) {
  return areas.empty() ? kFallbackArea : areas.front();
}

// The area the placement's middle lies on, else the first.
Area AreaUnder(const WindowPlacement& placement, const std::vector<Area>& areas) {
  for (const Area& area : areas) {
    // The middle decides, not the corner: a window at x 1800 and 540 wide has its middle at 2070,
    // so it belongs to a second display starting at 1920.
    if (area.Contains(placement.position + placement.size / 2)) return area;
  }
  return FirstArea(areas);
}

// Zero where the driver cannot tell (offscreen, or before the window manager has framed it).
WindowPlacement::Frame FrameOf(SDL_Window* window) {
  WindowPlacement::Frame frame;
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
    return {};
  }
  return frame;
}

}  // namespace

Window::Window(Engine& engine, const WindowOptions& options)
    : _engine(engine),
      _rememberPlacement(options.rememberPlacement),
      _playerSized(options.playerSized) {
  OpenSdl(options);
  // No frame can be measured before the window exists, so an empty one is passed here;
  // SettlePlacement chooses again with the real one.
  const WindowPlacement placement = ChoosePlacement(options, {});
  // A failed attempt leaves neither window nor context behind, so the second starts afresh. It
  // goes straight to no multisampling: after 4x fails, 2x is not tried.
  const bool made = CreateWithContext(options, placement, options.msaaSamples) ||
                    (options.msaaSamples > 0 && CreateWithContext(options, placement, 0));
  if (!made) {
    // The text is copied first because later SDL calls may replace it. A constructor that throws
    // gets no destructor call, so the video subsystem is shut down here.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw DisplayError(
        fmt::format("cannot create an OpenGL {}{}.{} window on the '{}' video "
                    "driver: {}",
                    kGlContextVersion.es ? "ES " : "", kGlContextVersion.major,
                    kGlContextVersion.minor, _driver, reason));
  }
  if (_msaaSamples < options.msaaSamples) {
    _engine.Log().Warning("the display refused {}x multisampling: edges are drawn without it",
                          options.msaaSamples);
  }
  // Vsync off is what the game asks for; some servers refuse to change it, which is harmless.
  SDL_GL_SetSwapInterval(options.swapInterval);
  // These strings can only be read while a context is current, as it is after CreateWithContext
  // succeeds.
  _glDescription = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  SettlePlacement(options, placement);
  // Fullscreen comes after SettlePlacement, which has by then recorded the windowed place to
  // return to.
  if (placement.fullscreen) SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  RefreshSize();
  _engine.Log().Info("window {}x{}{} on {} ({}), {}x multisampling", _size.x, _size.y,
                     IsFullscreen() ? " fullscreen" : "", _driver, _glDescription, _msaaSamples);
}

void Window::OpenSdl(const WindowOptions& options) {
  std::string driver = options.videoDriver;
  // The option wins over the environment. If the name is still empty after this, nobody chose a
  // driver, which also decides the error message below.
  if (driver.empty() && HasEnvironment("SDL_VIDEODRIVER")) driver = std::getenv("SDL_VIDEODRIVER");
  if (driver.empty()) {
    // Without this SDL would quietly fall back to its offscreen driver and the player would
    // see nothing at all.
    if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
      throw DisplayError(kNoDisplayMessage);
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland", SDL_HINT_OVERRIDE);
  } else {
    // Override priority lets the option's driver win over a different one in the environment
    // variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // With no driver named, the player is told how to run without a display, and SDL's own reason
    // goes to the debug log.
    if (driver.empty()) {
      _engine.Log().Debug("SDL video: {}", SDL_GetError());
      throw DisplayError(kNoDisplayMessage);
    }
    throw DisplayError("video driver '" + driver + "' failed: " + SDL_GetError());
  }
  // This is the driver SDL settled on, which Resize compares with "offscreen".
  _driver = SDL_GetCurrentVideoDriver();
}

WindowPlacement Window::ChoosePlacement(const WindowOptions& options,
                                        const WindowPlacement::Frame& frame) const {
  const std::vector<Area> areas = UsableAreas();
  // A size given in the options bypasses the remembered placement altogether.
  if (options.size) {
    WindowPlacement asked;
    asked.size = *options.size;
    asked.position = WindowPlacement::Centred(FirstArea(areas), asked.size, frame);
    return asked;
  }
  auto* prefs = _rememberPlacement ? _engine.Service<PreferenceStore>() : nullptr;
  // Without a store, a saved placement or a usable restoration of it, control falls through to the
  // opening placement.
  if (prefs) {
    if (const std::optional<WindowPlacement> saved = WindowPlacement::Load(*prefs)) {
      if (auto restored = WindowPlacement::Restored(*saved, areas, frame)) return *restored;
    }
  }
  return WindowPlacement::Opening(FirstArea(areas), frame);
}

bool Window::CreateWithContext(const WindowOptions& options, const WindowPlacement& placement,
                               int samples) {
  // SDL keeps these attributes globally and reads them when it creates the window and context, so
  // they are set beforehand, and the reset stops a retry from inheriting old ones.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlContextVersion.es
                                                       ? SDL_GL_CONTEXT_PROFILE_ES
                                                       : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlContextVersion.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlContextVersion.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (options.resizable && options.playerSized) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  _window = SDL_CreateWindow(options.title.c_str(), placement.position.x, placement.position.y,
                             placement.size.x, placement.size.y, flags);
  if (!_window) return false;
  _context = SDL_GL_CreateContext(_window);
  // A context that was created can still be turned down by GlContextUsable. Both members return to
  // null so that the caller can try again.
  if (!_context || !GlContextUsable()) {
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

// The window manager's frame is known only once the window exists: a window chosen to fill
// the display is placed again with it, so that its title bar stays on screen.
void Window::SettlePlacement(const WindowOptions& options, WindowPlacement placement) {
  const WindowPlacement::Frame frame = FrameOf(_window);
  // A size asked for is never adjusted, and without a frame the first choice still stands.
  if (!options.size && frame.Extra() != glm::ivec2(0)) {
    const WindowPlacement framed = ChoosePlacement(options, frame);
    if (framed.size != placement.size || framed.position != placement.position) {
      SDL_SetWindowSize(_window, framed.size.x, framed.size.y);
      SDL_SetWindowPosition(_window, framed.position.x, framed.position.y);
      placement = framed;
    }
  }
  // Stored as not fullscreen even when the placement is to open fullscreen, since this is the
  // place to come back to.
  _windowed = {placement.position, placement.size, false};
  // A window asked for at a smaller size (a test's) keeps it.
  const glm::ivec2 smallest = glm::min(
      WindowPlacement::SmallestSize(AreaUnder(placement, UsableAreas()), frame), placement.size);
  // The limit is taken per axis: a 300x900 window with a smallest size of 360x640 gets 300x640.
  SDL_SetWindowMinimumSize(_window, smallest.x, smallest.y);
}

// The context goes before the window it draws to, and the video subsystem last. Nothing is saved
// here; a pending placement is written by PumpEvents.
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
    // The old window is destroyed only once the context is current on the new one, so that a
    // failure can go back to it.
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
  // This counts pixels, not window units; the two can differ with highDpi.
  SDL_GL_GetDrawableSize(_window, &width, &height);
  _size = {width, height};
}

glm::vec2 Window::PixelsPerUnit() const {
  glm::ivec2 units{0};
  SDL_GetWindowSize(_window, &units.x, &units.y);
  // A window without area would mean dividing by zero. Otherwise, 1200x2400 pixels on a 400x800
  // window give 3 on each axis.
  if (units.x <= 0 || units.y <= 0) return glm::vec2(1);
  return glm::vec2(_size) / glm::vec2(units);
}

void Window::SwapBuffers() {
  SDL_GL_SwapWindow(_window);
}

glm::ivec2 Window::MinimumSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowMinimumSize(_window, &size.x, &size.y);
  return size;
}

// ---- Fullscreen and the remembered placement -----------------------------------------------

bool Window::IsFullscreen() const {
  // SDL's desktop fullscreen flag includes this bit, so the test covers that mode too.
  return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
  // Asking for the current state does nothing, not even a save.
  if (fullscreen == IsFullscreen()) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    _engine.Log().Warning("the window cannot {} fullscreen: {}", fullscreen ? "go" : "leave",
                          SDL_GetError());
    return;
  }
  RefreshSize();
  _engine.Log().Info("window {} ({}x{})", fullscreen ? "fullscreen" : "windowed", _size.x, _size.y);
  SavePlacement();
}

WindowPlacement Window::Placement() const {
  // Saving while fullscreen thus still stores the windowed place and size.
  WindowPlacement placement = _windowed;
  placement.fullscreen = IsFullscreen();
  return placement;
}

void Window::NoteWindowedPlacement() {
  // Fullscreen, maximised and minimised are states of the window, not places the player chose
  // for it: the windowed place stays what it was before.
  const Uint32 flags = SDL_GetWindowFlags(_window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  WindowPlacement now;
  SDL_GetWindowPosition(_window, &now.position.x, &now.position.y);
  SDL_GetWindowSize(_window, &now.size.x, &now.size.y);
  // One resize can arrive as two events; an unchanged placement must not restart the wait.
  if (now == _windowed) return;
  _windowed = now;
  // Each change restarts the wait: after moves at 1000 and 1300 ms, the save is due from 1800 ms,
  // not 1500.
  _unsavedSince = SDL_GetTicks64();
}

void Window::SavePlacementIfSettled() {
  if (_unsavedSince && SDL_GetTicks64() - *_unsavedSince >= kSettledMilliseconds) SavePlacement();
}

void Window::SavePlacement() {
  // Cleared even when nothing gets stored, or the settled check would call this again on every
  // pump.
  _unsavedSince.reset();
  if (!_rememberPlacement) return;
  if (auto* prefs = _engine.Service<PreferenceStore>()) Placement().Save(*prefs);
}

// ---- Events ----------------------------------------------------------------------------------

void Window::UpdateBackground() {
  // Several flags can be set by one action, such as minimising, which also takes the focus. Only a
  // change in their combined result counts, so that sends one pause, and the resume waits until
  // the last flag clears.
  const bool paused = _background.Any();
  if (paused == _paused) return;
  _paused = paused;
  _engine.Log().Info("{}",
                     paused ? "the game went to the background" : "the game is in front again");
  // The paused state is updated even with reporting off, so InBackground() stays right.
  if (_reportsBackground) _engine.SendAppPause(paused);
}

void Window::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      RefreshSize();
      NoteWindowedPlacement();
      break;
    case SDL_WINDOWEVENT_MOVED:
      NoteWindowedPlacement();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      _background.minimised = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window can come back maximised, so this event clears the flag as well.
    case SDL_WINDOWEVENT_MAXIMIZED:
      _background.minimised = false;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      _background.hidden = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      _background.hidden = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      _background.unfocused = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      _background.unfocused = false;
      break;
    default:
      break;
  }
  UpdateBackground();
}

void Window::HandleKey(const SDL_Event& event) {
  // Holding the key down sends repeats, which would flip fullscreen back and forth.
  if (event.key.repeat != 0 || !_playerSized) return;
  const SDL_Keycode key = event.key.keysym.sym;
  const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    SetFullscreen(!IsFullscreen());
  }
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // The wait may not be over when the player quits, so a pending change is written now.
        if (_unsavedSince) SavePlacement();
        _engine.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
      case SDL_KEYDOWN:
        HandleKey(event);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        _background.suspended = true;
        UpdateBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        _background.suspended = false;
        UpdateBackground();
        break;
      default:
        break;
    }
    // Observers run after the window's own handling, so during a resize event they already see the
    // new Size(). Keys that toggle fullscreen reach them too.
    _events.Raise(event);
  }
  // Checked on every pump, even one without events, because no event announces that the window has
  // come to rest.
  SavePlacementIfSettled();
}

}  // namespace hoopcraft::platform
