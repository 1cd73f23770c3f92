/*
 * Shrinks a bitmap to its next mip level by averaging blocks of texels, and counts the levels down
 * to 1×1. Half takes a short path for even sizes and otherwise works out each block with Covered.
 * Count halves sizes by the same rule as Half, so the two agree on the chain.
 */
#include "platform/render/mip_levels.h"

#include <algorithm>

namespace hoopcraft::platform {
namespace {

// The source texels [first, last) that output texel `index` of `outSize` covers.
struct Span {
  int first;
  int last;
};
// Neighbouring spans meet without gap or overlap. From 5 texels to 2 they are [0, 2) and [2, 5),
// so the last one takes the odd texel.
Span Covered(int index, int inSize, int outSize) {
  return {index * inSize / outSize, (index + 1) * inSize / outSize};
}

// Even sizes, the atlases' own: every output texel covers exactly 2×2.
Bitmap HalfOfEven(const Bitmap& level) {
  const int width = level.Width() / 2;
  const int height = level.Height() / 2;
  const int channels = level.Channels();
  Bitmap half(width, height, channels);
  const int rowTexels = width * channels;
  for (int y = 0; y < height; ++y) {
    const uint8_t* upper = level.Row(2 * y);
    const uint8_t* lower = level.Row(2 * y + 1);
    uint8_t* out = half.Row(y);
    for (int i = 0; i < rowTexels; ++i) {
      // Maps an output byte to the same channel of the block's left texel: with 4 channels, byte 5
      // (texel 1, channel 1) reads bytes 9 and 13.
      const int x = (i / channels) * 2 * channels + i % channels;
      const int sum = upper[x] + upper[x + channels] + lower[x] + lower[x + channels];
      // Adding 2 rounds to nearest: a sum of 7 gives 2, and the largest, 1020, gives 255.
      out[i] = static_cast<uint8_t>((sum + 2) / 4);
    }
  }
  return half;
}

}  // namespace

Bitmap MipLevels::Half(const Bitmap& level) {
  if (level.Width() % 2 == 0 && level.Height() % 2 == 0) return HalfOfEven(level);
  // A side of 1 stays 1, and its span is then that single texel.
  const int width = std::max(1, level.Width() / 2);
  const int height = std::max(1, level.Height() / 2);
  const int channels = level.Channels();
  Bitmap half(width, height, channels);
  for (int y = 0; y < height; ++y) {
    const Span rows = Covered(y, level.Height(), height);
    uint8_t* out = half.Row(y);
    for (int x = 0; x < width; ++x) {
      const Span columns = Covered(x, level.Width(), width);
      const int count = (rows.last - rows.first) * (columns.last - columns.first);
      for (int c = 0; c < channels; ++c) {
        int sum = 0;
        for (int sy = rows.first; sy < rows.last; ++sy) {
          const uint8_t* in = level.Row(sy);
          for (int sx = columns.first; sx < columns.last; ++sx) sum += in[sx * channels + c];
        }
        out[x * channels + c] = static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return half;
}

int MipLevels::Count(int width, int height) {
  int count = 1;
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    ++count;
  }
  return count;
}

}  // namespace hoopcraft::platform
