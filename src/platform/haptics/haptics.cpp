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
  // Fields set one by one rather than from a braced list, which builds a temporary array per
  // field: a haptic plays with every bounce, and play allocates as little as it can.
  nlohmann::json fields = nlohmann::json::object();
  fields["pattern"] = HapticPatternName(pattern);
  _recorder.Record("haptic", std::move(fields));
  RenderPattern(pattern);
}

void Haptics::PlayTransient(float intensity, float sharpness) {
  nlohmann::json fields = nlohmann::json::object();
  fields["transient"] = true;
  fields["intensity"] = intensity;
  fields["sharpness"] = sharpness;
  _recorder.Record("haptic", std::move(fields));
  RenderTransient(std::clamp(intensity, 0.0f, 1.0f), std::clamp(sharpness, 0.0f, 1.0f));
}

}  // namespace hoopcraft::platform
