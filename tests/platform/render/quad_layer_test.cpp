/*
 * Checks when a layer of quads reports an opaque backdrop, a colour that fills the whole screen. A
 * table of cases each fills a fresh layer through a function and states whether a backdrop is
 * expected. The cases that fail each break one condition: opacity, square corners, full cover, or
 * being the first quad.
 */
#include "platform/render/quad_layer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <optional>

namespace hoopcraft::platform {
namespace {

constexpr glm::vec2 kScreen{360, 640};
const glm::vec4 kNavy{0.1f, 0.2f, 0.4f, 1};

QuadLayer::Shape Solid() {
  return {};
}

QuadLayer::Shape Rounded() {
  QuadLayer::Shape shape;
  shape.mode = QuadMode::RoundedRect;
  shape.radius = 8;
  return shape;
}

// Hands the layer the same rectangle for both of the rectangles it takes, and leaves it
// untransformed unless a matrix is given.
void AddRect(QuadLayer& layer, Rect rect, glm::vec4 color, const QuadLayer::Shape& shape,
             const glm::mat4& toSpace = glm::mat4(1)) {
  layer.AddRect(toSpace, rect, rect, color, shape);
}

TEST(QuadLayerTest, OnlyAnOpaqueSolidFirstQuadOverTheWholeScreenIsABackdrop) {
  const Rect screen{{0, 0}, kScreen};
  // Turned 45° round the screen's middle, a square whose bounds hold the screen leaves the
  // screen's corners uncovered.
  const glm::mat4 turned = glm::translate(glm::mat4(1), glm::vec3(kScreen / 2.0f, 0)) *
                           glm::rotate(glm::mat4(1), glm::radians(45.0f), glm::vec3(0, 0, 1)) *
                           glm::translate(glm::mat4(1), glm::vec3(-kScreen / 2.0f, 0));
  const struct {
    const char* what;
    // A plain function pointer accepts only lambdas without captures, so the screen and the turned
    // matrix are passed in as arguments.
    void (*fill)(QuadLayer&, const Rect&, const glm::mat4&);
    bool backdrop;
  } cases[] = {
      {"the screen exactly",
       [](QuadLayer& l, const Rect& s, const glm::mat4&) {
         AddRect(l, s, kNavy, Solid());
         AddRect(l, {{10, 10}, {20, 20}}, glm::vec4(1), Solid());
       },
       true},
      {"more than the screen",
       [](QuadLayer& l, const Rect&, const glm::mat4&) {
         AddRect(l, {{-5, -5}, kScreen + 10.0f}, kNavy, Solid());
       },
       true},
      {"see-through",
       [](QuadLayer& l, const Rect& s, const glm::mat4&) {
         // An alpha just below 1 is enough to refuse, as something behind would still show
         // faintly.
         AddRect(l, s, glm::vec4(glm::vec3(kNavy), 0.99f), Solid());
       },
       false},
      {"rounded corners",
       [](QuadLayer& l, const Rect& s, const glm::mat4&) { AddRect(l, s, kNavy, Rounded()); },
       false},
      {"a column short",
       [](QuadLayer& l, const Rect&, const glm::mat4&) {
         AddRect(l, {{0, 0}, kScreen - glm::vec2(1, 0)}, kNavy, Solid());
       },
       false},
      {"turned",
       [](QuadLayer& l, const Rect&, const glm::mat4& t) {
         // The square is 640 on a side round the middle (180, 320). Turned, it becomes a diamond
         // that reaches 320·√2 ≈ 453 along each axis. A screen corner is 180 + 320 = 500 away,
         // counted along both axes, and so lies outside.
         AddRect(l, {{-140, 0}, {640, 640}}, kNavy, Solid(), t);
       },
       false},
      {"not the first quad",
       [](QuadLayer& l, const Rect& s, const glm::mat4&) {
         // The large quad alone would pass; the small one in front of it in the list is what rules
         // it out.
         AddRect(l, {{10, 10}, {20, 20}}, glm::vec4(1), Solid());
         AddRect(l, s, kNavy, Solid());
       },
       false},
      {"nothing", [](QuadLayer&, const Rect&, const glm::mat4&) {}, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    QuadLayer layer;
    each.fill(layer, screen, turned);
    const std::optional<glm::vec4> backdrop = layer.OpaqueBackdrop(kScreen);
    ASSERT_EQ(backdrop.has_value(), each.backdrop);
    if (backdrop) {
      EXPECT_EQ(*backdrop, kNavy);
    }
  }
}

}  // namespace
}  // namespace hoopcraft::platform
