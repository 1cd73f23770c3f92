/*
 * Turns UTF-8 text into positioned glyphs. Arrange decodes the bytes, splits them at newlines, has
 * BreakParagraph append the wrapped lines, and then places the lines from the top down, moving a
 * pen by each glyph's advance and kerning. Measure adds up the same advances and kerning, so
 * breaking and alignment agree with the placed glyphs.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <limits>

namespace hoopcraft::platform {
namespace {

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Returns a view into the caller's characters, so it is valid only while they live.
std::u32string_view TrimEnd(std::u32string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Greedy line breaking of one paragraph.
void BreakParagraph(const Font& font, std::u32string_view paragraph, float size, float width,
                    bool wrap, std::vector<std::u32string>& lines) {
  // A width of zero or less means no limit, so the paragraph stays one line.
  if (!wrap || width <= 0) {
    lines.emplace_back(paragraph);
    return;
  }
  std::u32string line;
  size_t i = 0;
  while (i < paragraph.size()) {
    size_t end = i;
    while (end < paragraph.size() && IsSpace(paragraph[end])) ++end;
    while (end < paragraph.size() && !IsSpace(paragraph[end])) ++end;
    const std::u32string_view piece = paragraph.substr(i, end - i);  // spaces, then a word
    std::u32string candidate = line + std::u32string(piece);
    // The first word is taken whatever its width, since moving it to a new line would gain
    // nothing; the cutting loop below deals with it. Spaces at the end of the paragraph don't
    // count towards the width.
    if (TextLayout::Measure(font, TrimEnd(candidate), size) <= width || TrimEnd(line).empty()) {
      line = std::move(candidate);
    } else {
      lines.push_back(std::move(line));
      // The spaces at a break are dropped: "ab cd" broken between the words gives "ab" and "cd".
      size_t word = 0;
      while (word < piece.size() && IsSpace(piece[word])) ++word;
      line = std::u32string(piece.substr(word));
    }
    // A word wider than the box on a line of its own is cut between letters.
    while (TextLayout::Measure(font, TrimEnd(line), size) > width && TrimEnd(line).size() > 1) {
      // Taking at least one letter makes each pass shorten the line, so the loop ends even when a
      // single letter is wider than the box.
      size_t cut = 1;
      while (cut < line.size() &&
             TextLayout::Measure(font, std::u32string_view(line).substr(0, cut + 1), size) <=
                 width) {
        ++cut;
      }
      lines.push_back(line.substr(0, cut));
      line.erase(0, cut);
    }
    i = end;
  }
  // Pushed even when empty, so a blank paragraph still takes up one line of height.
  lines.push_back(std::move(line));
}

float HorizontalStart(TextAlignment alignment, float boxWidth, float lineWidth) {
  switch (alignment) {
    case TextAlignment::UpperCenter:
    case TextAlignment::MiddleCenter:
    case TextAlignment::LowerCenter:
      return (boxWidth - lineWidth) * 0.5f;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
      return boxWidth - lineWidth;
    default:
      return 0;
  }
}

// Gives the y of the block's top edge, with y up from the bottom of the box. In a box of height
// 10, a block of height 4 has its top at 10, 7 or 4 for upper, middle and lower.
float BlockTop(TextAlignment alignment, float boxHeight, float blockHeight) {
  switch (alignment) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
      return boxHeight;
    case TextAlignment::MiddleLeft:
    case TextAlignment::MiddleCenter:
    case TextAlignment::MiddleRight:
      return (boxHeight + blockHeight) * 0.5f;
    default:
      return blockHeight;
  }
}

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      value = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      extra = 1;
      value = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      extra = 2;
      value = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      extra = 3;
      value = lead & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The last continuation byte is at i + extra, so that index must lie inside the input before
    // the loop reads it.
    bool valid = i + extra < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xc0) != 0x80) valid = false;
      // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 =
      // 0xE9.
      value = (value << 6) | (next & 0x3f);
    }
    if (!valid || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is skipped, so decoding resumes at the very next byte and a good
      // character after a broken one is kept.
      ++i;
      continue;
    }
    out.push_back(value);
    i += extra + 1;
  }
  return out;
}

float TextLayout::Measure(const Font& font, std::u32string_view text, float size) {
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    width += font.Advance(text[i], size);
    if (i + 1 < text.size()) width += font.Kerning(text[i], text[i + 1], size);
  }
  return width;
}

ArrangedText TextLayout::Arrange(const Font& font, std::string_view utf8, float size, glm::vec2 box,
                                 TextAlignment alignment, bool wrap) {
  ArrangedText result;
  result.lineHeight = font.LineHeight(size);
  if (utf8.empty() || size <= 0) return result;

  const std::u32string text = DecodeUtf8(utf8);
  std::vector<std::u32string> lines;
  size_t start = 0;
  for (;;) {
    const size_t newline = text.find(U'\n', start);
    const std::u32string_view paragraph = std::u32string_view(text).substr(
        start, newline == std::u32string::npos ? std::u32string::npos : newline - start);
    BreakParagraph(font, paragraph, size, box.x, wrap, lines);
    if (newline == std::u32string::npos) break;
    // After a final newline this equals the text's length, which substr accepts, so "a\n" gives
    // two lines, the second empty.
    start = newline + 1;
  }

  const float blockHeight = result.lineHeight * static_cast<float>(lines.size());
  const float top = BlockTop(alignment, box.y, blockHeight);
  float widest = 0;
  // BreakParagraph adds at least one line, so this starting value is replaced in the loop.
  float left = std::numeric_limits<float>::max();
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::u32string_view line = lines[n];
    TextLine placed;
    placed.firstGlyph = result.glyphs.size();
    placed.width = Measure(font, TrimEnd(line), size);
    // The baseline lies one ascent below the line's top. With top 10, ascent 3 and line height 4,
    // the baselines are at 7, 3 and -1.
    placed.origin = {HorizontalStart(alignment, box.x, placed.width),
                     top - font.Ascent(size) - result.lineHeight * static_cast<float>(n)};
    glm::vec2 pen = placed.origin;
    for (size_t i = 0; i < line.size(); ++i) {
      result.glyphs.push_back({font.Drawable(line[i]), pen});
      pen.x += font.Advance(line[i], size);
      if (i + 1 < line.size()) pen.x += font.Kerning(line[i], line[i + 1], size);
    }
    placed.glyphCount = result.glyphs.size() - placed.firstGlyph;
    widest = std::max(widest, placed.width);
    left = std::min(left, placed.origin.x);
    result.lines.push_back(placed);
  }
  result.size = {widest, blockHeight};
  result.blockMin = {left, top - blockHeight};
  return result;
}

}  // namespace hoopcraft::platform
