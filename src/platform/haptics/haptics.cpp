/*
 * Turns each haptic request into a record first and device output second: both play methods fill a
 * FlatFields, hand it to the recorder, then call the virtual hook that a backend overrides. The
 * event is therefore written even when the backend renders nothing.
 */
#include "platform/haptics/haptics.h"

#include <algorithm>

#include "platform/log/flat_fields.h"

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
  // Reached only by a value outside the enum, since each enumerator returns above.
  return "selection";
}

void Haptics::Play(HapticPattern pattern) {
  // Leaves before the recorder, so None adds no event either.
  if (pattern == HapticPattern::None) return;
  // Flat: a haptic plays with every bounce, and play allocates nothing.
  FlatFields fields;
  fields.Text("pattern", HapticPatternName(pattern));
  _recorder.Record("haptic", fields);
  RenderPattern(pattern);
}

void Haptics::PlayTransient(float intensity, float sharpness) {
  FlatFields fields;
  // Recorded before the clamp below: an intensity of 1.4 is recorded as 1.4 and rendered as 1.
  fields.Flag("transient", true).Number("intensity", intensity).Number("sharpness", sharpness);
  _recorder.Record("haptic", fields);
  RenderTransient(std::clamp(intensity, 0.0f, 1.0f), std::clamp(sharpness, 0.0f, 1.0f));
}

}  // namespace hoopcraft::platform
