/*
 * Looks at the quads the UI hands to the renderer, without drawing a pixel. Each test builds
 * elements and calls Overlay, which steps one frame and returns the captured layer, then reads
 * vertex colours, modes or the bounds of a quad. Four vertices in a row make one quad, and quads
 * lie in draw order, so a vertex index tells which element it came from. Positions are screen
 * pixels with y down, the opposite of canvas units.
 */
#include <gtest/gtest.h>

#include "platform/render/null_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_fixture.h"

namespace hoopcraft::platform {
namespace {

// What the UI hands the renderer, caught by the null renderer.
class UiPainterTest : public testing::UiFixture {
 protected:
  // Turned on before the first step, so that the vertices of the frame are there to read.
  UiPainterTest() { screen->SetCapture(true); }
  // Each call steps a new frame, so changes made to elements since the last call show up in the
  // layer returned.
  const QuadLayer& Overlay() {
    runner.Step();
    return screen->LastFrame().overlay;
  }
  // Starts from an inside-out box and widens it over the quad's four vertices, so the result does
  // not depend on the order of the corners.
  static Rect Bounds(const QuadLayer& layer, size_t quad) {
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (size_t i = quad * 4; i < quad * 4 + 4; ++i) {
      low = glm::min(low, glm::vec2(layer.Vertices()[i].position));
      high = glm::max(high, glm::vec2(layer.Vertices()[i].position));
    }
    return {low, high - low};
  }
};

TEST_F(UiPainterTest, GroupAlphaMultipliesDownIntoTheColoursDrawn) {
  GameObject& panel = Element("Panel", {0.5f, 0.5f}, {600, 600});
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& inner = Element("Inner", {0.5f, 0.5f}, {200, 200}, {0, 0}, &panel);
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  inner.AddComponent<Image>(glm::vec4(1, 0, 0, 0.8f));
  const QuadLayer& layer = Overlay();
  ASSERT_EQ(layer.QuadCount(), 1u);
  // 0.5 from the panel × 0.5 from the inner group × 0.8 of the image = 0.2. Red stays 1 because
  // the fade touches alpha alone.
  EXPECT_FLOAT_EQ(layer.Vertices()[0].color.a, 0.2f);
  EXPECT_FLOAT_EQ(layer.Vertices()[0].color.r, 1);
}

// Four elements are each hidden by a different cause: a disabled component, an inactive object, a
// group with alpha 0 and an empty text. A count above 0 means that one of these causes is not
// honoured.
TEST_F(UiPainterTest, HiddenDisabledAndInvisibleGraphicsDrawNothing) {
  GameObject& off = Element("Off", {0.5f, 0.5f}, {100, 100});
  off.AddComponent<Image>().enabled = false;
  GameObject& inactive = Element("Inactive", {0.5f, 0.5f}, {100, 100});
  inactive.AddComponent<Image>();
  inactive.SetActive(false);
  GameObject& faded = Element("Faded", {0.5f, 0.5f}, {100, 100});
  faded.AddComponent<CanvasGroup>().alpha = 0;
  faded.AddComponent<Image>();
  Element("Empty", {0.5f, 0.5f}, {100, 100}).AddComponent<TextLabel>("");
  EXPECT_EQ(Overlay().QuadCount(), 0u);
}

TEST_F(UiPainterTest, AFillShowsItsShareOfTheImageFromTheChosenEnd) {
  GameObject& bar = Element("Bar", {0.5f, 0.5f}, {100, 400});
  Image& image = bar.AddComponent<Image>();
  image.fillMethod = FillMethod::Vertical;
  image.SetFillAmount(0.25f);
  // 100 × 400 canvas units at the centre of the 1080 × 1920 screen: rows 760 … 1160.
  Rect drawn = Bounds(Overlay(), 0);
  // A quarter of 400 is 100. Filled from the bottom it covers rows 1060 to 1160; from the other
  // end it covers 760 to 860.
  EXPECT_FLOAT_EQ(drawn.size.y, 100);
  EXPECT_FLOAT_EQ(drawn.Max().y, 1160) << "from the bottom";
  image.fillOrigin = FillOrigin::End;
  drawn = Bounds(Overlay(), 0);
  EXPECT_FLOAT_EQ(drawn.min.y, 760) << "from the top";
  image.fillMethod = FillMethod::Horizontal;
  image.fillOrigin = FillOrigin::Start;
  drawn = Bounds(Overlay(), 0);
  // A quarter of the width of 100 is 25, starting at the left edge, 540 − 50 = 490.
  EXPECT_FLOAT_EQ(drawn.size.x, 25);
  EXPECT_FLOAT_EQ(drawn.min.x, 490);
  image.SetFillAmount(0);
  // An empty fill must leave out the quad altogether, not emit one of zero size.
  EXPECT_EQ(Overlay().QuadCount(), 0u);
}

TEST_F(UiPainterTest, LaterElementsDrawOverEarlierOnesAndLabelsDrawTheirGlyphs) {
  Element("Back", {0.5f, 0.5f}, {300, 300}).AddComponent<Image>(glm::vec4(0, 0, 1, 1));
  GameObject& front = Element("Front", {0.5f, 0.5f}, {300, 300});
  front.AddComponent<Image>(glm::vec4(0, 1, 0, 1));
  front.AddComponent<TextLabel>("OK", 60);
  const QuadLayer& layer = Overlay();
  ASSERT_EQ(layer.QuadCount(), 4u) << "two images and two glyphs";
  // Vertices 0 to 3 belong to the back image, 4 to 7 to the front one, and the first glyph begins
  // at 8.
  EXPECT_EQ(layer.Vertices()[0].color.b, 1) << "the back first";
  EXPECT_EQ(layer.Vertices()[4].color.g, 1);
  EXPECT_EQ(layer.Vertices()[8].params.x, static_cast<float>(QuadMode::Coverage));
  EXPECT_TRUE(layer.Batches().back().texture) << "the glyphs come from an atlas";
}

TEST_F(UiPainterTest, AButtonThatCannotBeUsedLooksDisabledAndItsLabelWithIt) {
  GameObject& object = Element("Button", {0.5f, 0.5f}, {300, 100});
  object.AddComponent<Image>(glm::vec4(1));
  Button& button = object.AddComponent<Button>();
  button.interactable = false;
  // The label has no button of its own, so the disabled look has to reach it from its parent.
  Element("Label", {0.5f, 0.5f}, {300, 100}, {0, 0}, &object).AddComponent<TextLabel>("GO", 60);
  const QuadLayer& layer = Overlay();
  ASSERT_GE(layer.QuadCount(), 2u);
  // The image is opaque white, so its alpha after tinting is the tint's own. Checking each vertex
  // covers the glyphs as well as the image.
  for (const QuadVertex& vertex : layer.Vertices()) {
    EXPECT_FLOAT_EQ(vertex.color.a, button.disabledTint.a);
  }
}

}  // namespace
}  // namespace hoopcraft::platform
