#include "platform/app/input_link.h"

#include "platform/app/window.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/render/renderer.h"

namespace hoopcraft::platform {

InputLink::InputLink(Engine& engine, Window* window) {
  if (window) {
    _events = window->Events().Observe([this, &engine](const SDL_Event& event) {
      if (!_forwarding) return;
      if (Pointer* pointer = engine.Service<Pointer>()) pointer->HandleSdlEvent(event);
      if (Keyboard* keyboard = engine.Service<Keyboard>()) keyboard->HandleSdlEvent(event);
    });
  }
  auto share = [&engine, window] {
    if (Pointer* pointer = engine.Service<Pointer>()) {
      pointer->SetScreenSize(glm::vec2(Renderer::ScreenSizeOf(engine)));
      if (window) pointer->SetPixelsPerUnit(window->PixelsPerUnit());
    }
  };
  // At once too: a script that places the pointer before the first frame converts viewport
  // points with the pointer's screen size.
  share();
  _frame = engine.Phase(FramePhase::Input).Observe(share);
}

}  // namespace hoopcraft::platform
