#include "platform/ui/text_label.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/engine.h"
#include "platform/render/font_library.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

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

const ArrangedText& TextLabel::ArrangeIn(const Font& font, glm::vec2 box) const {
  if (_cache.font != &font || _cache.text != text || _cache.fontSize != fontSize ||
      _cache.box != box || _cache.alignment != alignment || _cache.wrap != wrap) {
    _cache.arranged = TextLayout::Arrange(font, text, fontSize, box, alignment, wrap);
    _cache.font = &font;
    _cache.text = text;
    _cache.fontSize = fontSize;
    _cache.box = box;
    _cache.alignment = alignment;
    _cache.wrap = wrap;
  }
  return _cache.arranged;
}

const ArrangedText& TextLabel::Arranged() const {
  static const ArrangedText kNothing;
  const Font* font = CurrentFont();
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  if (!font || !element) return kNothing;
  return ArrangeIn(*font, element->layout.size);
}

Rect TextLabel::TextCanvasRect() const {
  const std::optional<UiElement> element = UiWalk::Resolve(Owner());
  const ArrangedText& arranged = Arranged();
  if (!element || arranged.lines.empty()) return {};
  return Rect{element->layout.min + arranged.blockMin, arranged.size};
}

void TextLabel::Paint(const UiPaintContext& context) const {
  if (text.empty() || fontSize <= 0) return;
  const Font* font = CurrentFont();
  if (!font) return;
  const UiElement& element = context.element;
  const ArrangedText& arranged = ArrangeIn(*font, element.layout.size);
  const glm::mat4 toScreen = glm::translate(element.toScreen, glm::vec3(element.layout.min, 0));
  context.layer.AddText(toScreen, *font, arranged, fontSize, fontSize * element.pixelsPerUnit,
                        context.Shade(color));
}

}  // namespace hoopcraft::platform
