#pragma once

#include <string_view>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

enum class HapticPattern {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  // Plays nothing.
  None,
};

std::string_view HapticPatternName(HapticPattern pattern);

// Haptic feedback: a pattern of a kind, or a transient with intensity and sharpness (0…1).
// Every haptic is recorded as asked (kind "haptic": "pattern", or "transient" with
// "intensity" and "sharpness"); a backend may also render it on a device, which gets the
// transient's values clamped to 0…1. A pattern is never rendered as a plain vibration or a
// controller rumble: a device without patterns plays nothing for it.
class Haptics : public EngineService {
 public:
  explicit Haptics(Recorder& recorder) : _recorder(recorder) {}

  void Play(HapticPattern pattern);
  void PlayTransient(float intensity, float sharpness);

 protected:
  // Device output; the recording-only haptics renders nothing.
  virtual void RenderPattern(HapticPattern /*pattern*/) {}
  // `intensity` and `sharpness` within 0…1.
  virtual void RenderTransient(float /*intensity*/, float /*sharpness*/) {}

 private:
  Recorder& _recorder;
};

}  // namespace hoopcraft::platform
