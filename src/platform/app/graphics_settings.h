#pragma once

#include <optional>

namespace hoopcraft::platform {

// How much drawing the player's machine is asked for: the game's graphics settings, set from
// the command line (--graphics low|high, --msaa 0|2|4), handed to the renderer, and read by
// whatever draws more than it must (multisampling, bloom).
struct GraphicsSettings {
  // Low graphics, for slow machines: no multisampling unless asked for, and no bloom.
  bool lowGraphics = false;
  // Samples per pixel for multisampling: 0 (none), 2 or 4. Unset: 4, or 0 in low graphics.
  std::optional<int> msaaSamples;

  static constexpr int kHighMsaaSamples = 4;

  int MsaaSamples() const { return msaaSamples.value_or(lowGraphics ? 0 : kHighMsaaSamples); }
  bool BloomEnabled() const { return !lowGraphics; }
  // The sample counts --msaa takes.
  static bool IsMsaaSetting(int samples) { return samples == 0 || samples == 2 || samples == 4; }
};

}  // namespace hoopcraft::platform
