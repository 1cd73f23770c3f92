#pragma once

#include <cstdint>

#include "platform/haptics/haptics.h"

namespace hoopcraft::platform {

// Haptics on a phone's vibration motor through the browser (navigator.vibrate): a transient
// buzzes it for a moment, the longer the stronger (kShortestMs, which most phones make felt, to
// kLongestMs), which is the one strength a plain motor knows. Patterns buzz nothing, as on
// every device without haptic patterns; nor do browsers without vibration (iPhones), or any
// before the player's first touch. Each buzz asked for is recorded (kind "vibrate", "ms").
class BrowserHaptics : public Haptics {
 public:
  static constexpr uint32_t kShortestMs = 8;
  static constexpr uint32_t kLongestMs = 40;

  explicit BrowserHaptics(Recorder& recorder) : Haptics(recorder), _recorder(recorder) {}

 protected:
  void RenderTransient(float intensity, float sharpness) override;

 private:
  Recorder& _recorder;
};

}  // namespace hoopcraft::platform
