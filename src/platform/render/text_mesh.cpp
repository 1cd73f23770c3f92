/*
 * Draws text in the world, laying it out again only when its string, size, alignment or font
 * changes. Colour and placement are read on each draw and don't affect the cached layout.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/render/billboard.h"
#include "platform/render/font_library.h"

namespace hoopcraft::platform {

// The cache is left out, so a copy lays out its text on its own first draw.
TextMesh::TextMesh(const TextMesh& other)
    : ComponentOf(other),
      text(other.text),
      size(other.size),
      color(other.color),
      alignment(other.alignment),
      fontStyle(other.fontStyle),
      faceCamera(other.faceCamera) {}

void TextMesh::Draw(DrawContext& context) const {
  if (text.empty() || size <= 0 || color.a <= 0 || !context.resources.fonts) return;
  const Font* font = context.resources.fonts->Get(fontStyle);
  if (!font) return;
  if (_cache.font != font || _cache.text != text || _cache.size != size ||
      _cache.alignment != alignment) {
    _cache.arranged = TextLayout::Arrange(*font, text, size, {0, 0}, alignment, false);
    _cache.text = text;
    _cache.size = size;
    _cache.alignment = alignment;
    _cache.font = font;
  }
  const Transform& transform = GetTransform();
  // Holding the depth at the near plane or beyond keeps text at or behind the camera from
  // upsetting the division below.
  const float depth = std::max(context.camera.Depth(transform.Position()), context.camera.nearClip);
  const float pixelSize =
      size * transform.LossyScale().y * context.camera.pixelsPerUnitAtUnitDepth / depth;
  context.frame.world.AddText(FlatPlacement(transform, context.camera, faceCamera), *font,
                              _cache.arranged, size, pixelSize, color);
}

}  // namespace hoopcraft::platform
