#pragma once

#include <string>

#include "platform/render/font.h"
#include "platform/render/text_layout.h"
#include "platform/ui/ui_graphic.h"

namespace hoopcraft::platform {

// Text in the element's rectangle: `fontSize` canvas units per em, aligned in the rectangle,
// wrapped between words at its width unless `wrap` is off. Text that does not fit overflows
// the rectangle rather than disappearing. Drawn from glyphs rasterised near their on-screen
// size, so it stays sharp at any window size.
//
// A canvas with a text scale above 1 asks for larger text: the label draws at fontSize × scale
// when that fits its rectangle (every line within it, and no word broken between letters),
// else at the largest size between fontSize and that which does, so that larger text never
// spills into its neighbours.
class TextLabel : public ComponentOf<TextLabel, UiGraphic> {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string content, float size = 48)
      : text(std::move(content)), fontSize(size) {}
  TextLabel(const TextLabel& other);

  std::string text;
  float fontSize = 48;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  FontStyle fontStyle = FontStyle::Regular;
  bool wrap = true;

  // The text laid out in the label's rectangle, in the rectangle's frame (lower left origin,
  // canvas units), at DrawnFontSize; empty when no font can be loaded.
  const ArrangedText& Arranged() const;
  // The size the text is drawn at (canvas units per em): fontSize, or larger under a canvas's
  // text scale (see above); fontSize when no font can be loaded.
  float DrawnFontSize() const;
  // Where the ink of the laid-out lines lies, in canvas units (the Transform not applied).
  Rect TextCanvasRect() const;

  void Paint(const UiPaintContext& context) const override;

 private:
  const Font* CurrentFont() const;
  const ArrangedText& ArrangeIn(const Font& font, glm::vec2 box, float textScale) const;
  // The largest size from fontSize up to fontSize × textScale at which the text fits `box`.
  float FittedSize(const Font& font, glm::vec2 box, float textScale) const;
  bool Fits(const Font& font, glm::vec2 box, float size) const;

  struct Cache {
    const Font* font = nullptr;
    std::string text;
    float fontSize = -1;
    float textScale = -1;
    float drawnSize = -1;
    glm::vec2 box{-1};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    ArrangedText arranged;
  };
  mutable Cache _cache;
};

}  // namespace hoopcraft::platform
