#include "platform/haptics/haptics.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hoopcraft::platform {

std::string_view HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return "selection";
    case HapticPattern::Success:
      return "success";
    case HapticPattern::Warning:
      return "warning";
    case HapticPattern::Failure:
      return "failure";
    case HapticPattern::LightImpact:
      return "light";
    case HapticPattern::MediumImpact:
      return "medium";
    case HapticPattern::HeavyImpact:
      return "heavy";
    case HapticPattern::RigidImpact:
      return "rigid";
    case HapticPattern::SoftImpact:
      return "soft";
    case HapticPattern::None:
      return "none";
  }
  return "selection";
}

void Haptics::Play(HapticPattern pattern) {
  if (pattern == HapticPattern::None) return;
  _recorder.Record("haptic", {{"pattern", HapticPatternName(pattern)}});
  RenderPattern(pattern);
}

void Haptics::PlayTransient(float intensity, float sharpness) {
  _recorder.Record("haptic",
                   {{"transient", true}, {"intensity", intensity}, {"sharpness", sharpness}});
  RenderTransient(std::clamp(intensity, 0.0f, 1.0f), std::clamp(sharpness, 0.0f, 1.0f));
}

}  // namespace hoopcraft::platform
