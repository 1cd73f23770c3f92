#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/haptics/haptics.h"
#include "platform/shared/signal.h"
#include "platform/shared/subscription.h"

union SDL_Event;
struct _SDL_GameController;

namespace hoopcraft::platform {

// Haptics on a game controller through SDL: while controllers with rumble motors are
// connected, every transient rumbles them briefly (kTransientMs) with both motors, as strong
// as the transient's intensity, the sharpness leaning it from the heavy (low-frequency) motor
// towards the light one. Patterns rumble nothing (no controller rumble for them, as for every
// device without haptic patterns). Each rumble sent is recorded (kind "rumble": "controller",
// "low" and "high" motor strengths 0…1, "ms").
//
// Controllers come and go with SDL's device events, which it reads from `events` (the
// window's event stream: SDL's queue has one reader).
class ControllerHaptics : public Haptics {
 public:
  static constexpr uint32_t kTransientMs = 60;

  ControllerHaptics(Recorder& recorder, Logger& log, Signal<const SDL_Event&>& events);
  ~ControllerHaptics() override;
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  size_t ControllerCount() const { return _controllers.size(); }

 protected:
  void RenderTransient(float intensity, float sharpness) override;

 private:
  void HandleEvent(const SDL_Event& event);
  void Connect(int deviceIndex);
  void Disconnect(int32_t instance);

  Recorder& _recorder;
  Logger& _log;
  bool _ready = false;
  // By joystick instance id.
  std::map<int32_t, _SDL_GameController*> _controllers;
  Subscription _events;
};

}  // namespace hoopcraft::platform
