/*
 * Draws shapes, an icon and a clip on a PictureCanvas and checks single pixels of the bitmap that
 * Finish returns. Shapes are laid over each other in the order of the calls, and the clip comes
 * last, so it cuts everything drawn before it.
 */
#include "platform/render/picture_canvas.h"

#include <gtest/gtest.h>

namespace hoopcraft::platform {
namespace {

glm::ivec4 PixelAt(const Bitmap& bitmap, int x, int y) {
  return {bitmap.At(x, y, 0), bitmap.At(x, y, 1), bitmap.At(x, y, 2), bitmap.At(x, y, 3)};
}

TEST(PictureCanvasTest, ShapesLayerWithSmoothEdgesAndClearPixelsTakeTheFirstShapesColour) {
  PictureCanvas canvas(40, 40);
  canvas.Circle({20, 20}, 12.3f, {1, 0, 0, 1});
  canvas.Box({16, 16}, {24, 24}, {0, 0, 1, 0.5f});
  const auto pixels = canvas.Finish();
  ASSERT_EQ(pixels->Channels(), 4);
  EXPECT_EQ(PixelAt(*pixels, 20, 20), glm::ivec4(128, 0, 128, 255)) << "half blue over red";
  EXPECT_EQ(PixelAt(*pixels, 10, 20), glm::ivec4(255, 0, 0, 255));
  // The colour under a zero alpha matters because filtering blends neighbouring texels, and
  // another colour would tint the circle's rim.
  EXPECT_EQ(PixelAt(*pixels, 1, 1), glm::ivec4(255, 0, 0, 0)) << "clear, in the bleed colour";
  const int edge = PixelAt(*pixels, 20, 32).a;  // the circle's edge crosses this pixel
  EXPECT_GT(edge, 40);
  EXPECT_LT(edge, 215);
}

TEST(PictureCanvasTest, AnIconIsDrawnInItsSquareAndAClipKeepsOnlyWhatIsInside) {
  PictureCanvas canvas(64, 64);
  canvas.Box({0, 0}, {64, 64}, {1, 1, 1, 1});
  canvas.DrawIcon(Icon::Cross, {32, 32}, 64, {0, 0, 0, 1});
  // The function is a signed distance: at x = 32 it gives -16 and the pixel stays, at x = 56 it
  // gives 8 and the pixel is cleared.
  canvas.Clip([](glm::vec2 p) { return p.x - 48; });  // keeps x < 48
  const auto pixels = canvas.Finish();
  EXPECT_EQ(PixelAt(*pixels, 32, 32), glm::ivec4(0, 0, 0, 255)) << "the cross's middle";
  EXPECT_EQ(PixelAt(*pixels, 20, 4).a, 255);
  EXPECT_EQ(PixelAt(*pixels, 56, 32).a, 0) << "clipped away";
}

}  // namespace
}  // namespace hoopcraft::platform
