#pragma once

#include "platform/app/engine.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

class Window;

// Keeps the input services in step with the screen (an engine service): it forwards the
// window's SDL events to the Pointer and the Keyboard, and before each frame gives the pointer
// the renderer's screen size, so that the pointer's pixels, the camera's and the UI's are the
// same pixels, headless too. Whichever services are installed at the time are the ones served.
class InputLink : public EngineService {
 public:
  // `window` may be nullptr (headless).
  InputLink(Engine& engine, Window* window);

  // Whether the window's events reach the pointer and the keyboard (on by default). A recording
  // played back in the window turns it off: the recording alone drives the game.
  void SetForwarding(bool forwarding) { _forwarding = forwarding; }

 private:
  bool _forwarding = true;
  Subscription _events;
  Subscription _frame;
};

}  // namespace hoopcraft::platform
