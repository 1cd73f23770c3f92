#include "platform/web/page_visibility.h"

#include <emscripten/html5.h>

#include "platform/app/engine.h"
#include "platform/app/window.h"

namespace hoopcraft::platform {

PageVisibility::PageVisibility(Engine& engine, Window& window, std::function<void()> hidden)
    : _engine(engine), _window(window), _hidden(std::move(hidden)) {
  emscripten_set_visibilitychange_callback(this, false, &PageVisibility::Changed);
}

PageVisibility::~PageVisibility() {
  emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
}

int PageVisibility::Changed(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event,
                            void* self) {
  auto& visibility = *static_cast<PageVisibility*>(self);
  if (!event->hidden) return false;
  // The window's listener came first: its event for the page hiding is queued by now. A
  // page can only hide between two frames.
  if (!visibility._engine.InFrame()) visibility._window.PumpEvents();
  if (visibility._hidden) visibility._hidden();
  return false;
}

}  // namespace hoopcraft::platform
