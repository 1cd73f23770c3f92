/*
 * Builds labels on the fixture's headless canvas and checks the font size they settle on when the
 * canvas scales its text. Box widths are multiples of a word's measured width, so the expected
 * sizes hold whatever the font's metrics are. The canvas scale is set through Scale, and the label
 * is then asked for its drawn size and arranged lines without stepping a frame.
 */
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/font_library.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_walk.h"
#include "ui_fixture.h"

namespace hoopcraft::platform {
namespace {

class TextLabelTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    // Skips the test body when the bold font is absent, because Width dereferences the font
    // without a check.
    if (graphics.fonts->Get(FontStyle::Bold) == nullptr) GTEST_SKIP() << "no font to lay out";
  }
  TextLabel& Label(const std::string& text, glm::vec2 size, bool wrap = true) {
    auto& label = Element("Label", {0.5f, 0.5f}, size).AddComponent<TextLabel>(text, 50);
    label.fontStyle = FontStyle::Bold;
    label.wrap = wrap;
    return label;
  }
  float Width(const std::string& text, float size) const {
    return TextLayout::Measure(*graphics.fonts->Get(FontStyle::Bold), TextLayout::DecodeUtf8(text),
                               size);
  }
  void Scale(float scale) { canvas->GetComponent<Canvas>()->textScale = scale; }
};

TEST_F(TextLabelTest, ALargerTextScaleGrowsTheTextAsFarAsItsRectangleHolds) {
  // At size 50 the word is exactly this wide, so a box of 1.2 times the width holds it up to size
  // 60, and one of 1.1 times up to 55.
  const float word = Width("SOUND", 50);
  const struct {
    const char* name;
    const char* text;
    glm::vec2 box;
    bool wrap;
    float scale;
    float low;  // the drawn size lies in [low, high]
    float high;
  } cases[] = {
      {"room for all of it", "SOUND", {word * 2, 200}, true, 1.5f, 75, 75},
      {"no scale", "SOUND", {word * 2, 200}, true, 1, 50, 50},
      {"a smaller scale shrinks", "SOUND", {word * 2, 200}, true, 0.8f, 40, 40},
      {"room for part of it", "SOUND", {word * 1.2f, 200}, false, 1.5f, 59.5f, 60.5f},
      // Wrapped into lines that are too tall together: as large as one line is.
      {"the height holds it back", "SOUND SOUND", {word * 1.3f, 70}, true, 1.5f, 50, 62},
      // The word would be cut between letters long before it filled the height.
      {"no word is cut", "SOUND", {word * 1.1f, 500}, true, 1.5f, 54, 55},
      {"no room even at its own size", "SOUND", {word * 0.5f, 200}, false, 1.5f, 50, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scale(c.scale);
    TextLabel& label = Label(c.text, c.box, c.wrap);
    EXPECT_GE(label.DrawnFontSize(), c.low);
    EXPECT_LE(label.DrawnFontSize(), c.high);
    // Where the text grew it must also fit its box, with half a unit for rounding. A text left at
    // 50 for lack of room may overflow, so it is not measured.
    if (c.low > 50) {
      const ArrangedText& arranged = label.Arranged();
      EXPECT_LE(arranged.size.x, c.box.x + 0.5f);
      EXPECT_LE(arranged.size.y, c.box.y + 0.5f);
      EXPECT_EQ(arranged.lines.size(),
                std::string(c.text).find(' ') == std::string::npos ? 1u : 2u);
    }
    // Removes the label before the next case, so that one label at a time is on the canvas.
    engine.DestroyNow(label.Owner());
  }
}

TEST_F(TextLabelTest, TheDrawnSizeFollowsTheScaleAndTheTextAsTheyChange) {
  TextLabel& label = Label("GO", {400, 200});
  EXPECT_FLOAT_EQ(label.DrawnFontSize(), 50);
  // No new label is made: 50 × 1.25 = 62.5 has to come from the existing one noticing the canvas's
  // change.
  Scale(1.25f);
  EXPECT_FLOAT_EQ(label.DrawnFontSize(), 62.5f);
  label.text = "A MUCH LONGER TEXT THAN BEFORE";
  EXPECT_LT(label.DrawnFontSize(), 62.5f) << "laid out afresh for the new text";
  EXPECT_LE(label.Arranged().size.y, 200.5f);
}

}  // namespace
}  // namespace hoopcraft::platform
