#pragma once

namespace hoopcraft::platform {

// The glow round the brightest parts of the frame: the parts brighter than `threshold` are
// blurred at falling sizes (a quarter of the screen, an eighth, …, `passes` of them), the sizes blended
// together, and the glow added back over the frame, `intensity` times as bright. Colours are
// linear, 1 being white; lit white surfaces reach a little above it, particles with colours above 1
// well above.
struct Bloom {
  bool active = true;
  float threshold = 1.0f;
  // How far below the threshold the glow fades in, rather than starting at once.
  float softKnee = 0.2f;
  float intensity = 0.8f;
  // 0…1: how much of each wider blur goes into the glow; more spreads it further.
  float scatter = 0.7f;
  // 1 … kMostPasses; fewer on a small screen, where the last sizes would be under a pixel.
  int passes = 5;

  static constexpr int kMostPasses = 8;
};

}  // namespace hoopcraft::platform
