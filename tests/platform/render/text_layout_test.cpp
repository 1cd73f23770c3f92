/*
 * Checks how text is measured, broken into lines and placed in a box, how UTF-8 is decoded, how
 * glyph atlases are picked by size, and how fonts are found and loaded. The fixture takes one
 * regular font from a library that logs through an engine; its tests hand that font to the static
 * layout calls and inspect the lines and glyphs that come back. In these results y points up, so
 * the first line has the largest y. The font library tests build their own engine and library,
 * because they change the folder or capture the log.
 */
#include "platform/render/text_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/render/font_library.h"

namespace hoopcraft::platform {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = fonts.Get(FontStyle::Regular);
    ASSERT_NE(font, nullptr) << "DejaVu Sans is a dependency (fonts-dejavu-core)";
  }
  // Rebuilds each line from its run in the shared glyph list, firstGlyph up to firstGlyph +
  // glyphCount. The cast keeps one byte per codepoint, so it suits ASCII text only.
  std::vector<std::string> Lines(const ArrangedText& text) const {
    std::vector<std::string> lines;
    for (const TextLine& line : text.lines) {
      std::string out;
      for (size_t i = 0; i < line.glyphCount; ++i)
        out += static_cast<char>(text.glyphs[line.firstGlyph + i].codepoint);
      lines.push_back(out);
    }
    return lines;
  }

  // Declaration order matters: the library is given the engine's log, so the engine must be built
  // first and destroyed last. The font pointer is borrowed from the library.
  Engine engine;
  FontLibrary fonts{engine.Log()};
  const Font* font = nullptr;
};

TEST_F(TextLayoutTest, WrapsBetweenWordsWithinTheWidthAndCutsWordsLongerThanIt) {
  // One unit of slack keeps rounding from making the box too narrow for "LEVEL 12", while "FAILED"
  // still cannot fit beside it.
  const float width = TextLayout::Measure(*font, U"LEVEL 12", 40) + 1;
  const ArrangedText text = TextLayout::Arrange(*font, "LEVEL 12 FAILED", 40, {width, 300},
                                                TextAlignment::UpperLeft, true);
  EXPECT_THAT(Lines(text), ::testing::ElementsAre("LEVEL 12", "FAILED"));
  for (const TextLine& line : text.lines) EXPECT_LE(line.width, width);

  // There is no space to break at, so more than one line here means the word itself was cut.
  const ArrangedText cut = TextLayout::Arrange(*font, "Supercalifragilistic", 40, {150, 300},
                                               TextAlignment::UpperLeft, true);
  ASSERT_GT(cut.lines.size(), 1u);
  for (const TextLine& line : cut.lines) EXPECT_LE(line.width, 150);

  const ArrangedText unwrapped = TextLayout::Arrange(*font, "LEVEL 12 FAILED", 40, {width, 300},
                                                     TextAlignment::UpperLeft, false);
  EXPECT_EQ(unwrapped.lines.size(), 1u) << "without wrap only newlines break";
}

TEST_F(TextLayoutTest, NewlinesBreakAndEachLineIsOneLineHeightBelowTheLast) {
  const ArrangedText text =
      TextLayout::Arrange(*font, "A\n\nB", 50, {400, 400}, TextAlignment::UpperLeft, true);
  ASSERT_EQ(text.lines.size(), 3u);
  EXPECT_FLOAT_EQ(text.lines[0].origin.y - text.lines[2].origin.y, 2 * text.lineHeight);
  // A line's origin is on its baseline, one ascent below the top edge at 400.
  EXPECT_NEAR(text.lines[0].origin.y, 400 - font->Ascent(50), 1e-3)
      << "the first line hangs from the top";
  EXPECT_FLOAT_EQ(text.size.y, 3 * text.lineHeight);
  EXPECT_GT(text.lineHeight, 50) << "DejaVu's line is taller than its em";
}

struct AlignmentCase {
  TextAlignment alignment;
  float expectedX;  // of the line's start, for a line of width w in a box of 600
  // The y of the block's lower edge: 400 - h against the top, (400 - h) / 2 in the middle and 0 at
  // the bottom.
  float expectedBlockBottom;
};

TEST_F(TextLayoutTest, AlignmentPlacesLinesAndTheBlockInTheBox) {
  const float w = TextLayout::Measure(*font, U"Hoop", 60);
  const float h = font->LineHeight(60);
  // Each row and each column of the alignment grid appears twice, so a mix-up of the two axes
  // shows.
  const AlignmentCase cases[] = {{TextAlignment::UpperLeft, 0, 400 - h},
                                 {TextAlignment::UpperCenter, (600 - w) / 2, 400 - h},
                                 {TextAlignment::MiddleRight, 600 - w, (400 - h) / 2},
                                 {TextAlignment::MiddleCenter, (600 - w) / 2, (400 - h) / 2},
                                 {TextAlignment::LowerLeft, 0, 0},
                                 {TextAlignment::LowerRight, 600 - w, 0}};
  for (const AlignmentCase& c : cases) {
    const ArrangedText text = TextLayout::Arrange(*font, "Hoop", 60, {600, 400}, c.alignment, true);
    ASSERT_EQ(text.lines.size(), 1u);
    EXPECT_NEAR(text.lines[0].origin.x, c.expectedX, 1e-3) << static_cast<int>(c.alignment);
    EXPECT_NEAR(text.blockMin.y, c.expectedBlockBottom, 1e-3) << static_cast<int>(c.alignment);
  }
  // With a width of 0 the centring rule (0 - w) / 2 gives -w / 2, so half the text hangs out on
  // either side.
  const ArrangedText around =
      TextLayout::Arrange(*font, "Hoop", 60, {0, 0}, TextAlignment::MiddleCenter, false);
  EXPECT_NEAR(around.lines[0].origin.x, -w / 2, 1e-3) << "a zero box centres on its origin";
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotShiftCentredText) {
  const ArrangedText plain =
      TextLayout::Arrange(*font, "GO", 40, {300, 100}, TextAlignment::MiddleCenter, true);
  // If the three spaces counted towards the line's width, the centred start would move left by
  // half of their width.
  const ArrangedText spaced =
      TextLayout::Arrange(*font, "GO   ", 40, {300, 100}, TextAlignment::MiddleCenter, true);
  EXPECT_FLOAT_EQ(plain.lines[0].origin.x, spaced.lines[0].origin.x);
}

TEST_F(TextLayoutTest, EmptyTextHasNoLines) {
  const ArrangedText text =
      TextLayout::Arrange(*font, "", 40, {300, 100}, TextAlignment::MiddleCenter, true);
  EXPECT_TRUE(text.lines.empty());
  EXPECT_TRUE(text.glyphs.empty());
  EXPECT_EQ(text.size, glm::vec2(0));
}

TEST_F(TextLayoutTest, WidthsScaleWithSizeAndFollowTheGlyphs) {
  EXPECT_LT(TextLayout::Measure(*font, U"iiii", 40), TextLayout::Measure(*font, U"WWWW", 40));
  EXPECT_NEAR(TextLayout::Measure(*font, U"Level 12", 80),
              2 * TextLayout::Measure(*font, U"Level 12", 40), 1e-3);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  EXPECT_EQ(TextLayout::DecodeUtf8("Hé—★"), U"Hé—★");
  // The literal is split because a hex escape swallows every hex digit after it, and "b" is one.
  // The byte 0xff can never occur in UTF-8, so it alone is replaced and decoding goes on with the
  // "b".
  EXPECT_EQ(TextLayout::DecodeUtf8("a\xff"
                                   "b"),
            U"a\uFFFDb");
  // These are the first two bytes of a three-byte sequence; each gets a replacement of its own.
  EXPECT_EQ(TextLayout::DecodeUtf8("\xe2\x80"), U"\uFFFD\uFFFD") << "a sequence cut short";
  // Read as a plain three-byte sequence this would be U+D800, a surrogate, which UTF-8 does not
  // allow.
  EXPECT_EQ(TextLayout::DecodeUtf8("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD") << "no surrogates";
}

TEST_F(TextLayoutTest, CharactersTheFontCannotDrawBecomeQuestionMarks) {
  EXPECT_EQ(font->Drawable(U'é'), U'é');
  EXPECT_EQ(font->Drawable(U'\u4e2d'), U'?');
  // The three bytes are the UTF-8 form of U+4E2D, the character tested above. A single glyph shows
  // that the substitution works on decoded characters, not on bytes.
  const ArrangedText text =
      TextLayout::Arrange(*font, "\xe4\xb8\xad", 40, {300, 100}, TextAlignment::UpperLeft, false);
  ASSERT_EQ(text.glyphs.size(), 1u);
  EXPECT_EQ(text.glyphs[0].codepoint, U'?');
}

TEST_F(TextLayoutTest, AtlasesComeInSizeBucketsNeverMuchLargerThanAsked) {
  float previous = 0;
  // The step of 3.7 gives fractional sizes as well as whole ones. Over the entire range a bucket
  // may not shrink as the size grows; the tighter bounds hold from 10 to 160 only. A size of 100,
  // for example, must get a bucket between 99.5 and 116.5.
  for (float size = 6; size < 200; size += 3.7f) {
    const float bucket = Font::BucketSize(size);
    EXPECT_GE(bucket, previous) << size;
    if (size >= 10 && size <= 160) {
      EXPECT_GE(bucket, size - 0.5f) << size;
      EXPECT_LE(bucket, size * 1.16f + 0.5f) << size;
    }
    previous = bucket;
  }
  const GlyphAtlas& small = font->AtlasFor(20);
  const GlyphAtlas& large = font->AtlasFor(90);
  // Compares addresses, so the very same atlas must come back, not an equal one.
  EXPECT_EQ(&font->AtlasFor(19.5f), &small) << "one bucket, one atlas";
  const AtlasGlyph* a = small.Find(U'A');
  const AtlasGlyph* bigA = large.Find(U'A');
  ASSERT_TRUE(a && bigA);
  EXPECT_EQ(small.Find(U' '), nullptr) << "a space has no ink";
  EXPECT_NEAR((bigA->max.y - bigA->min.y) / (a->max.y - a->min.y),
              large.PixelSize() / small.PixelSize(), 0.15);
  // The glyph's texels hold ink.
  const Bitmap& texture = *large.Texture();
  int ink = 0;
  // The uv rectangle holds one corner in x and y and the opposite one in z and w, as fractions of
  // the texture, so multiplying by its size gives texels.
  const int x0 = static_cast<int>(bigA->uv.x * texture.Width());
  const int x1 = static_cast<int>(bigA->uv.z * texture.Width());
  const int y0 = static_cast<int>(bigA->uv.y * texture.Height());
  const int y1 = static_cast<int>(bigA->uv.w * texture.Height());
  for (int y = y0; y < y1; ++y) {
    // The comparison adds 1 for each texel above 128. More than an eighth of the rectangle must
    // pass: in a box of 40 by 40, more than 200 texels.
    for (int x = x0; x < x1; ++x) ink += texture.At(x, y) > 128;
  }
  EXPECT_GT(ink, (x1 - x0) * (y1 - y0) / 8);
}

TEST(FontLibraryTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
  Engine engine;
  std::vector<std::string> lines;
  engine.Log().SetStderrEnabled(false);
  engine.Log().AddSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
  FontLibrary fonts(engine.Log());
  fonts.SetDirectory("/nonexistent/fonts");
  EXPECT_EQ(fonts.Get(), nullptr);
  // The second request fails as well but must add no line to the log, which the count of 1 below
  // verifies.
  EXPECT_EQ(fonts.Get(), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::HasSubstr("/nonexistent/fonts/DejaVuSans.ttf"));
  EXPECT_THAT(lines[0], ::testing::HasSubstr(FontLibrary::kDirectoryVariable));
  // A failed lookup is not final: the same library can load fonts once it is pointed at another
  // folder.
  fonts.SetDirectory(FontLibrary::kDefaultDirectory);
  EXPECT_NE(fonts.Get(FontStyle::Bold), nullptr);
}

TEST(FontLibraryTest, TheEnvironmentChoosesTheFolder) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  ::setenv(FontLibrary::kDirectoryVariable, "/elsewhere", 1);
  // The variable is read while the library is built. It is unset again straight afterwards, yet
  // this library keeps "/elsewhere", and one built later falls back to the default.
  FontLibrary fonts(engine.Log());
  ::unsetenv(FontLibrary::kDirectoryVariable);
  EXPECT_EQ(fonts.Directory(), "/elsewhere");
  EXPECT_EQ(FontLibrary(engine.Log()).Directory(), FontLibrary::kDefaultDirectory);
}

TEST(FontTest, AFileThatIsNotAFontIsAClearError) {
  EXPECT_THROW(Font(std::vector<unsigned char>{'n', 'o', 'p', 'e'}, "broken.ttf"),
               std::runtime_error);
  // Caught by hand because the message is checked too; FAIL() covers the case where nothing is
  // thrown.
  try {
    Font::Load("/nonexistent.ttf");
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("/nonexistent.ttf"));
  }
}

}  // namespace
}  // namespace hoopcraft::platform
