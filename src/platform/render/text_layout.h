#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font.h"

namespace hoopcraft::platform {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  // The pen on the baseline, in the box's frame (origin at its lower left, y up).
  glm::vec2 pen{0};
};

struct TextLine {
  size_t firstGlyph = 0;
  size_t glyphCount = 0;
  float width = 0;      // without trailing spaces
  glm::vec2 origin{0};  // pen at the line's start
};

struct ArrangedText {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float lineHeight = 0;
  // The block of lines: the widest line by the lines' total height, and its lower left corner.
  glm::vec2 size{0};
  glm::vec2 blockMin{0};
};

// Places text in a box: lines broken at "\n" and, with `wrap`, between words that would pass
// the box's width (a word longer than the width is broken between letters). Each line is
// aligned on its own; the block of lines as a whole sits at the top, middle or bottom. A box of
// zero size aligns around its origin (3D text).
class TextLayout {
 public:
  static ArrangedText Arrange(const Font& font, std::string_view utf8, float size, glm::vec2 box,
                              TextAlignment alignment, bool wrap);
  // Malformed bytes become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view utf8);
  static float Measure(const Font& font, std::u32string_view text, float size);
};

}  // namespace hoopcraft::platform
