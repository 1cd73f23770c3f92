#pragma once

#include "platform/render/bitmap.h"

namespace hoopcraft::platform {

// The smaller levels of a texture, made on the CPU: the GPU's own mipmap generation costs far
// more on a software rasteriser than these few box filters do, and it sits on the first frame.
class MipLevels {
 public:
  // The next level down: half the size (rounded down, at least 1), each texel the rounded mean
  // of the texels it covers, which are 2×2 except where an odd size folds the last row or
  // column into its neighbour.
  static Bitmap Half(const Bitmap& level);
  // Levels from `width`×`height` down to 1×1, both included.
  static int Count(int width, int height);
};

}  // namespace hoopcraft::platform
