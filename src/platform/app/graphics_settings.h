#pragma once

#include <optional>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

// How much drawing the player's machine is asked for (--graphics low|high, --msaa 0|2|4): an
// engine service that InstallGraphics puts in place and hands to the renderer, for whatever
// draws more than it must (multisampling, the bloom) to read.
class GraphicsSettings : public EngineService {
 public:
  static constexpr int kHighMsaaSamples = 4;

  GraphicsSettings() = default;
  // `msaaSamples` unset: 4, or 0 in low graphics.
  explicit GraphicsSettings(bool low, std::optional<int> msaaSamples = std::nullopt)
      : _low(low), _msaaSamples(msaaSamples) {}

  // Low graphics, for slow machines: no bloom, and no multisampling unless asked for.
  bool LowGraphics() const { return _low; }
  // Samples per pixel the scene is drawn with: 0 (none), 2 or 4.
  int MsaaSamples() const { return _msaaSamples.value_or(_low ? 0 : kHighMsaaSamples); }
  // With bloom the scene is drawn in a multisampled buffer of the renderer's own, which the
  // glow needs anyway; the window then has a single sample, as a second multisampled buffer
  // beside it would hold as much memory again for nothing on screen.
  bool SceneBuffered() const { return !_low && MsaaSamples() > 0; }
  int WindowMsaaSamples() const { return SceneBuffered() ? 0 : MsaaSamples(); }

  // The sample counts --msaa takes.
  static bool IsMsaaSetting(int samples) { return samples == 0 || samples == 2 || samples == 4; }

 private:
  bool _low = false;
  std::optional<int> _msaaSamples;
};

}  // namespace hoopcraft::platform
