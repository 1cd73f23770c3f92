/*
 * Checks how anchors, pivot and margins become rectangles, first against a plain parent rectangle
 * and then through a canvas at several window sizes. Layout is done in canvas units with y up,
 * while screen rectangles are in pixels counted down from the top, so most expected values pass
 * through a flip. The elements and the canvas come from the shared UI fixture, and changing its
 * screen size lays the same elements out anew.
 */
#include <gtest/gtest.h>

#include "platform/scene/game_object.h"
#include "platform/ui/ui_fixture.h"

namespace hoopcraft::platform {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 0.01) << what;
  EXPECT_NEAR(actual.min.y, expected.min.y, 0.01) << what;
  EXPECT_NEAR(actual.size.x, expected.size.x, 0.01) << what;
  EXPECT_NEAR(actual.size.y, expected.size.y, 0.01) << what;
}

// A rectangle given in canvas terms (y up) as the screen has it: counted down from the top.
Rect OnScreen(const Rect& up, float screenHeight) {
  // The upper edge becomes the smaller y: a 200 high rectangle at 710 on a 1920 high screen starts
  // at 1920 - 910 = 1010.
  return Rect{{up.min.x, screenHeight - up.Max().y}, up.size};
}

class RectTransformTest : public testing::UiFixture {};

TEST_F(RectTransformTest, LayoutFollowsAnchorsPivotAndSizeInsideTheParent) {
  const Rect parent{{100, 200}, {400, 300}};
  RectTransform rect;
  // The parent's upper right corner is (500, 500). The offset puts the pivot at (490, 480), and as
  // the pivot is that same corner of the element, its lower left is (410, 440).
  rect.Place({1, 1}, {80, 40}, {-10, -20});
  ExpectRect(rect.LayoutIn(parent), {{410, 440}, {80, 40}}, "upper right, pivot at the corner");
  rect.pivot = {0.5f, 0.5f};
  ExpectRect(rect.LayoutIn(parent), {{450, 460}, {80, 40}}, "same anchor, centred pivot");
  // The margins are left, bottom, right and top: 400 - 10 - 30 = 360 wide and 300 - 20 - 40 = 240
  // high.
  rect.Stretch(10, 20, 30, 40);
  ExpectRect(rect.LayoutIn(parent), {{110, 220}, {360, 240}}, "stretched with margins");
  rect.anchorMin = {0, 0};
  rect.anchorMax = {0.5f, 1};
  // With no size of its own the element fills exactly the span between its anchors.
  rect.sizeDelta = {0, 0};
  rect.anchoredPosition = {0, 0};
  ExpectRect(rect.LayoutIn(parent), {{100, 200}, {200, 300}}, "left half");
}

struct ScreenCase {
  glm::ivec2 screen;
  float scale;        // pixels per canvas unit
  float canvasWidth;  // canvas units
};

TEST_F(RectTransformTest, PortraitAndDesktopWindowsKeepAnchoredElementsInTheirCorners) {
  GameObject& corner = Element("Corner", {1, 1}, {200, 100}, {-20, -20});
  GameObject& bottom = Element("Bottom", {0.5f, 0}, {600, 150}, {0, 100});
  GameObject& band = engine.CreateObject("Band", canvas);
  band.AddComponent<RectTransform>().Stretch(0, 1700, 0, 0);
  engine.AwakenNewObjects();

  // In these cases the scale is the smaller of width / 1080 and height / 1920. The wide window is
  // limited by its height, 720 / 1920 = 0.375, so its canvas gets wider, not taller.
  const ScreenCase cases[] = {
      {{1080, 1920}, 1, 1080}, {{540, 960}, 0.5f, 1080}, {{1280, 720}, 0.375f, 1280 / 0.375f}};
  for (const ScreenCase& c : cases) {
    screen->SetScreenSize(c.screen);
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    const glm::vec2 s(c.screen);
    ExpectRect(canvas->GetComponent<Canvas>()->RectFor(c.screen),
               {{0, 0}, {c.canvasWidth, s.y / c.scale}}, what);
    ExpectRect(RectOf(corner).ScreenRect(),
               OnScreen({s - glm::vec2(220, 120) * c.scale, glm::vec2(200, 100) * c.scale}, s.y),
               what + " corner");
    ExpectRect(
        RectOf(bottom).ScreenRect(),
        OnScreen({{s.x / 2 - 300 * c.scale, 100 * c.scale}, glm::vec2(600, 150) * c.scale}, s.y),
        what + " bottom");
    const Rect bandRect = RectOf(band).ScreenRect();
    EXPECT_NEAR(bandRect.size.x, s.x, 0.01) << what << ": a stretched band spans the window";
    EXPECT_NEAR(bandRect.min.y, 0, 0.01) << what << ": at the top";
  }
}

TEST_F(RectTransformTest, NestedElementsLayOutInTheirParentAndTransformsScaleAroundThePivot) {
  GameObject& panel = Element("Panel", {0.5f, 0.5f}, {600, 400});
  GameObject& child = Element("Child", {0, 0}, {100, 100}, {50, 50}, &panel);
  RectOf(child).pivot = {0.5f, 0.5f};
  engine.AwakenNewObjects();
  // The panel's lower left is (540 - 300, 960 - 200) = (240, 760). The child's centre lies 50
  // units in from there, which puts its own corner on the same point.
  ExpectRect(RectOf(child).CanvasRect(), {{240 + 0, 760 + 0}, {100, 100}}, "in the panel");

  // Scaling keeps the pivot at (290, 810), so the doubled rectangle starts at (190, 710).
  child.GetTransform().SetLocalScale({2, 2, 1});
  ExpectRect(RectOf(child).ScreenRect(), OnScreen({{190, 710}, {200, 200}}, 1920),
             "doubled about its centre");
  EXPECT_EQ(RectOf(child).CanvasRect().size, glm::vec2(100, 100)) << "layout unchanged";
  panel.GetTransform().SetLocalPosition({10, -20, 0});
  ExpectRect(RectOf(child).ScreenRect(), OnScreen({{200, 690}, {200, 200}}, 1920),
             "moved with its parent");
}

TEST_F(RectTransformTest, AnObjectOutsideACanvasHasNoRectangle) {
  GameObject& loose = engine.CreateObject("Loose");
  loose.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {100, 100});
  EXPECT_EQ(RectOf(loose).ScreenRect(), Rect{});
}

TEST_F(RectTransformTest, ConstantPixelSizeCanvasesDoNotScale) {
  canvas->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
  GameObject& corner = Element("Corner", {1, 1}, {200, 100}, {-20, -20});
  screen->SetScreenSize({640, 480});
  // The right edge is at 640 - 20 = 620, so x starts at 420, and the upper edge is 20 pixels down.
  ExpectRect(RectOf(corner).ScreenRect(), {{420, 20}, {200, 100}}, "pixels, from the top");
}

}  // namespace
}  // namespace hoopcraft::platform
