#pragma once

#include <functional>

struct EmscriptenVisibilityChangeEvent;

namespace hoopcraft::platform {

class Engine;
class Window;

// The page going out of sight (another tab, the phone's home screen, the tab closing) is the app
// going to the background. The browser stops calling the main loop at once, so the window's
// events are pumped here, between frames, as the page hides: the game pauses (OnAppPause) before
// the page may be frozen or closed, and then `hidden` runs (the browser build flushes the saves
// there). Coming back reaches the game with the next frame, as any event does.
class PageVisibility {
 public:
  PageVisibility(Engine& engine, Window& window, std::function<void()> hidden);
  // Stops listening to the page's visibility (the window's own listener goes with it).
  ~PageVisibility();
  PageVisibility(const PageVisibility&) = delete;
  PageVisibility& operator=(const PageVisibility&) = delete;

 private:
  static int Changed(int eventType, const EmscriptenVisibilityChangeEvent* event, void* self);

  Engine& _engine;
  Window& _window;
  std::function<void()> _hidden;
};

}  // namespace hoopcraft::platform
