/*
 * Checks the icon atlas in two ways: by reading the finished texture cell by cell, and by asking
 * the distance function about single points. The first test walks through every icon and measures
 * its ink, its border and its likeness to the others. The second uses coordinates centred on the
 * icon, with negative distances inside the shape.
 */
#include "platform/render/icon_atlas.h"

#include <gtest/gtest.h>

#include <set>

namespace hoopcraft::platform {
namespace {

TEST(IconAtlasTest, EveryIconIsDrawnInsideItsCellAndNoTwoAreAlike) {
  const IconAtlas atlas;
  const Bitmap& texture = *atlas.Texture();
  std::set<std::vector<bool>> shapes;
  for (int index = 0; index < kIconCount; ++index) {
    const auto icon = static_cast<Icon>(index);
    const glm::vec4 uv = atlas.UvRect(icon);
    // The rectangle holds two corners, x and y for the near one and z and w for the far one, as
    // fractions of the texture.
    const int x0 = static_cast<int>(uv.x * texture.Width());
    const int y0 = static_cast<int>(uv.y * texture.Height());
    ASSERT_EQ(static_cast<int>(uv.z * texture.Width()) - x0, IconAtlas::kCellSize);
    int inside = 0;
    std::vector<bool> shape;
    for (int y = 0; y < IconAtlas::kCellSize; ++y) {
      for (int x = 0; x < IconAtlas::kCellSize; ++x) {
        const bool ink = texture.At(x0 + x, y0 + y) >= 128;
        inside += ink;
        // Keeps every eighth pixel both ways as a coarse fingerprint, so icons that differ only
        // between the sampled pixels count as alike.
        if (x % 8 == 0 && y % 8 == 0) shape.push_back(ink);
      }
    }
    const float share = static_cast<float>(inside) / (IconAtlas::kCellSize * IconAtlas::kCellSize);
    EXPECT_GT(share, 0.05f) << IconName(icon) << " is nearly empty";
    EXPECT_LT(share, 0.7f) << IconName(icon) << " fills its cell";
    // The border stays clear so that neighbours never bleed into each other.
    for (int t = 0; t < IconAtlas::kCellSize; ++t) {
      EXPECT_LT(texture.At(x0 + t, y0), 128) << IconName(icon);
      EXPECT_LT(texture.At(x0, y0 + t), 128) << IconName(icon);
    }
    EXPECT_TRUE(shapes.insert(shape).second) << IconName(icon) << " looks like another icon";
  }
}

TEST(IconAtlasTest, DistancesAreNegativeInsideAndGrowOutside) {
  EXPECT_LT(IconAtlas::Distance(Icon::Ball, {0.3f, 0.3f}), 0);
  EXPECT_GT(IconAtlas::Distance(Icon::Ball, {0.99f, 0.99f}), 0);
  EXPECT_GT(IconAtlas::Distance(Icon::Pause, {0, 0}), 0) << "the gap between the bars";
  EXPECT_LT(IconAtlas::Distance(Icon::Pause, {0.3f, 0}), 0);
  EXPECT_GT(IconAtlas::Distance(Icon::Cross, {0.9f, 0}),
            IconAtlas::Distance(Icon::Cross, {0.5f, 0}));
}

}  // namespace
}  // namespace hoopcraft::platform
