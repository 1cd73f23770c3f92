#include "platform/haptics/controller_haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hoopcraft::platform {
namespace {

Uint16 MotorStrength(float share) {
  return static_cast<Uint16>(std::lround(std::clamp(share, 0.0f, 1.0f) * 0xFFFF));
}

}  // namespace

ControllerHaptics::ControllerHaptics(Recorder& recorder, Logger& log,
                                     Signal<const SDL_Event&>& events)
    : Haptics(recorder), _recorder(recorder), _log(log) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    _log.Info("no game controllers ({}): haptics are only recorded", SDL_GetError());
    return;
  }
  _ready = true;
  _events = events.Observe([this](const SDL_Event& event) { HandleEvent(event); });
  // Controllers already plugged in are announced by SDL's device events as well, but only to
  // a reader that was there at start-up: open them now.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Connect(i);
}

ControllerHaptics::~ControllerHaptics() {
  _events.Dispose();
  for (auto& [instance, controller] : _controllers) SDL_GameControllerClose(controller);
  if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerHaptics::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) Connect(event.cdevice.which);
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) Disconnect(event.cdevice.which);
}

void ControllerHaptics::Connect(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0 || _controllers.count(instance) > 0) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  if (!SDL_GameControllerHasRumble(controller)) {
    SDL_GameControllerClose(controller);
    return;
  }
  _controllers[instance] = controller;
  _log.Info("game controller '{}' connected: transients rumble it",
            SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?");
}

void ControllerHaptics::Disconnect(int32_t instance) {
  const auto found = _controllers.find(instance);
  if (found == _controllers.end()) return;
  SDL_GameControllerClose(found->second);
  _controllers.erase(found);
}

void ControllerHaptics::RenderTransient(float intensity, float sharpness) {
  // Both motors turn for every transient, so that even a soft one is felt; the sharpness
  // leans it towards the light motor's buzz or the heavy one's thump.
  const float low = intensity * (1 - sharpness / 2);
  const float high = intensity * (0.5f + sharpness / 2);
  for (auto& [instance, controller] : _controllers) {
    SDL_GameControllerRumble(controller, MotorStrength(low), MotorStrength(high), kTransientMs);
    const char* name = SDL_GameControllerName(controller);
    _recorder.Record(
        "rumble",
        {{"controller", name ? name : ""}, {"low", low}, {"high", high}, {"ms", kTransientMs}});
  }
}

}  // namespace hoopcraft::platform
