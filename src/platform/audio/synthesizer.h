#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/synth_score.h"

namespace hoopcraft::platform {

// Renders a SynthScore into mono samples: every voice (source → filter → envelope, with its
// modulations) is mixed in at its start, the mix goes through the echo and is scaled to the
// score's peak. The same score gives the same samples, bit for bit, on every run.
class Synthesizer {
 public:
  Synthesizer() = delete;

  static size_t FrameCount(const SynthScore& score);
  static std::vector<float> Render(const SynthScore& score);

  // The same at `rate`: a score made at a lower rate than it is played at (to save time) is
  // resampled once, as the sound device would each time it played it.
  static size_t FrameCount(const SynthScore& score, int rate);
  static std::vector<float> Render(const SynthScore& score, int rate);
};

}  // namespace hoopcraft::platform
