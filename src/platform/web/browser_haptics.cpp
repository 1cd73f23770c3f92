/*
 * Turns a transient's intensity into one vibration length, asks the browser for it and records the
 * request.
 */
#include "platform/web/browser_haptics.h"

#include <emscripten.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace hoopcraft::platform {

void BrowserHaptics::RenderTransient(float intensity, float /*sharpness*/) {
  if (intensity <= 0) return;
  // Linear between the two limits: intensity 0.5 gives 24 ms.
  const auto ms = static_cast<uint32_t>(
      std::lround(kShortestMs + intensity * static_cast<float>(kLongestMs - kShortestMs)));
  // clang-format off
  EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, ms);
  // clang-format on
  _recorder.Record("vibrate", {{"ms", ms}});
}

}  // namespace hoopcraft::platform
