/*
 * Checks how one mip level is made from the one above it and how many levels a texture has. Small
 * bitmaps with hand-picked texels go through MipLevels::Half, and the results are compared byte
 * for byte.
 */
#include "platform/render/mip_levels.h"

#include <gtest/gtest.h>

#include <vector>

namespace hoopcraft::platform {
namespace {

Bitmap Gray(int width, int height, const std::vector<uint8_t>& texels) {
  Bitmap bitmap(width, height, 1);
  bitmap.Pixels() = texels;
  return bitmap;
}

TEST(MipLevelsTest, EachTexelIsTheRoundedMeanOfWhatItCovers) {
  struct Case {
    const char* what;
    Bitmap level;
    int width;
    int height;
    std::vector<uint8_t> expected;
  };
  // In the first case the left block gives (0 + 255 + 255 + 0) / 4 = 127.5, rounded up to 128, and
  // the right one 101 / 4 = 25.25, so 25. The odd width averages all six texels: 240 / 6 = 40.
  const Case cases[] = {
      {"2×2 blocks", Gray(4, 2, {0, 255, 10, 20, 255, 0, 30, 41}), 2, 1, {128, 25}},
      {"an odd width folds its last column in", Gray(3, 2, {0, 90, 30, 0, 90, 30}), 1, 1, {40}},
      {"a single row halves across only", Gray(4, 1, {0, 2, 100, 101}), 2, 1, {1, 101}},
      {"1×1 stays 1×1", Gray(1, 1, {77}), 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap half = MipLevels::Half(c.level);
    EXPECT_EQ(half.Width(), c.width);
    EXPECT_EQ(half.Height(), c.height);
    EXPECT_EQ(half.Pixels(), c.expected);
  }
}

TEST(MipLevelsTest, ChannelsAreAveragedApart) {
  Bitmap rgba(2, 2, 4);
  rgba.Pixels() = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0};
  const Bitmap half = MipLevels::Half(rgba);
  // Colour is not weighted by alpha: the clear blue texels count as much as the opaque red ones.
  EXPECT_EQ(half.Pixels(), (std::vector<uint8_t>{128, 0, 128, 128}));
}

TEST(MipLevelsTest, LevelsRunDownToOneByOne) {
  EXPECT_EQ(MipLevels::Count(1, 1), 1);
  // The longer side decides: ten halvings take 1024 to 1, plus the full-size level.
  EXPECT_EQ(MipLevels::Count(1024, 512), 11);
  EXPECT_EQ(MipLevels::Count(640, 512), 10) << "640 320 160 80 40 20 10 5 2 1";
}

}  // namespace
}  // namespace hoopcraft::platform
