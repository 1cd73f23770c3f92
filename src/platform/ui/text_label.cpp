/*
 * Arranges a label's text in its element's box, picks the font size to draw at and paints the
 * result. Painting and the queries all go through ArrangeIn, which refreshes one shared cache when
 * an input has changed; FittedSize and Fits do the costly search only then. The drawn size lives
 * in that cache too, so it must be read after ArrangeIn has run for the same box and scale.
 */
#include "platform/ui/text_label.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/engine.h"
#include "platform/render/font_library.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

// The cache is left out, so a copy arranges its text anew. A field added to the label must be
// listed here to be copied.
TextLabel::TextLabel(const TextLabel& other)
    : ComponentOf(other),
      text(other.text),
      fontSize(other.fontSize),
      alignment(other.alignment),
      fontStyle(other.fontStyle),
      wrap(other.wrap) {}

const Font* TextLabel::CurrentFont() const {
  FontLibrary* fonts = GetEngine().Service<FontLibrary>();
  return fonts ? fonts->Get(fontStyle) : nullptr;
}

bool TextLabel::Fits(const Font& font, glm::vec2 box, float size) const {
  // Half a unit of slack: a label sized to its text at 100% must not shrink for rounding.
  constexpr float kSlack = 0.5f;
  const ArrangedText arranged = TextLayout::Arrange(font, text, size, box, alignment, wrap);
  if (arranged.size.x > box.x + kSlack || arranged.size.y > box.y + kSlack) return false;
  if (!wrap) return true;
  // Wrapping breaks a word that is wider than the box between letters (measured as the layout
  // measures it, with no slack): that does not fit.
  const std::u32string decoded = TextLayout::DecodeUtf8(text);
  size_t start = 0;
  while (start < decoded.size()) {
    size_t end = decoded.find_first_of(U" \n", start);
    if (end == std::u32string::npos) end = decoded.size();
    const std::u32string_view word(decoded.data() + start, end - start);
    if (TextLayout::Measure(font, word, size) > box.x) return false;
    // Steps over the separator. Two spaces in a row give an empty word, which is measured like the
    // others and does no harm.
    start = end + 1;
  }
  return true;
}

float TextLabel::FittedSize(const Font& font, glm::vec2 box, float textScale) const {
  const float wanted = fontSize * textScale;
  // Only enlargement is held back: at a scale of 1 or less the wanted size is returned even if the
  // text overflows.
  if (textScale <= 1 || fontSize <= 0 || Fits(font, box, wanted)) return wanted;
  // Text too big at its own size is not shrunk below it; it just gets no enlargement.
  if (!Fits(font, box, fontSize)) return fontSize;
  // Fits at fontSize, not at `wanted`: a few halvings find the largest size that does, to a
  // fraction of a unit.
  float low = fontSize;
  // The search keeps low fitting and high not fitting, so low is the answer to return. For size 40
  // at scale 1.5 the gap of 20 shrinks after 8 halvings to 20 / 256, about 0.08.
  float high = wanted;
  for (int step = 0; step < 8; ++step) {
    const float middle = (low + high) / 2;
    (Fits(font, box, middle) ? low : high) = middle;
  }
  return low;
}

const ArrangedText& TextLabel::ArrangeIn(const Font& font, glm::vec2 box, float textScale) const {
  // Each input of the arrangement is compared here and stored below; a new one must be added in
  // both places or the label would show a stale layout. The font is compared by address.
  if (_cache.font != &font || _cache.text != text || _cache.fontSize != fontSize ||
      _cache.textScale != textScale || _cache.box != box || _cache.alignment != alignment ||
      _cache.wrap != wrap) {
    _cache.drawnSize = FittedSize(font, box, textScale);
    _cache.arranged = TextLayout::Arrange(font, text, _cache.drawnSize, box, alignment, wrap);
    _cache.font = &font;
    _cache.text = text;
    _cache.fontSize = fontSize;
    _cache.textScale = textScale;
    _cache.box = box;
    _cache.alignment = alignment;
    _cache.wrap = wrap;
  }
  // Refers into the cache, so the contents change when a later call arranges with other inputs.
  return _cache.arranged;
}

const ArrangedText& TextLabel::Arranged() const {
  // Static, because the caller gets a reference that must outlive this call.
  static const ArrangedText kNothing;
  const Font* font = CurrentFont();
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  if (!font || !element) return kNothing;
  return ArrangeIn(*font, element->layout.size, element->textScale);
}

float TextLabel::DrawnFontSize() const {
  const Font* font = CurrentFont();
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  if (!font || !element) return fontSize;
  // Called only to bring the cached drawn size up to date.
  ArrangeIn(*font, element->layout.size, element->textScale);
  return _cache.drawnSize;
}

Rect TextLabel::TextCanvasRect() const {
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  const ArrangedText& arranged = Arranged();
  if (!element || arranged.lines.empty()) return {};
  // The block's position is relative to the element's box, hence the shift by its corner.
  return Rect{element->layout.min + arranged.blockMin, arranged.size};
}

void TextLabel::Paint(const UiPaintContext& context) const {
  if (text.empty() || fontSize <= 0) return;
  const Font* font = CurrentFont();
  if (!font) return;
  const UiElement& element = context.element;
  const ArrangedText& arranged = ArrangeIn(*font, element.layout.size, element.textScale);
  const float size = _cache.drawnSize;
  // Glyph positions count from the box's lower left corner, so the matrix is moved there first.
  const glm::mat4 toScreen = glm::translate(element.toScreen, glm::vec3(element.layout.min, 0));
  // Passes the size in canvas units and in pixels: 40 units at 0.5 pixels per unit are 20 pixels.
  context.layer.AddText(toScreen, *font, arranged, size, size * element.pixelsPerUnit,
                        context.Shade(color));
}

}  // namespace hoopcraft::platform
