/*
 * Gathers quads into a vertex list, an index list and a list of batches, where each batch is a
 * texture and a run of indices. AddText turns glyphs into AddRect calls, and AddRect works out
 * four corners for AddQuad, which alone appends to the lists. Call order is draw order, so a quad
 * can join the last batch but no earlier one.
 */
#include "platform/render/quad_layer.h"

#include "platform/render/font.h"
#include "platform/render/text_layout.h"

namespace hoopcraft::platform {

void QuadLayer::AddQuad(const std::array<Corner, 4>& corners, const Shape& shape) {
  const bool textured = shape.mode == QuadMode::Coverage || shape.mode == QuadMode::Distance ||
                        shape.mode == QuadMode::Picture;
  // A quad without a texture fits any batch, and a textured one fits a batch that has no texture
  // yet or the same one. Solid, glyph from A, solid, glyph from A make one batch; a picture from B
  // then starts a second.
  const bool join = !_batches.empty() && (!textured || !_batches.back().texture ||
                                          _batches.back().texture == shape.texture);
  if (!join) _batches.push_back({nullptr, static_cast<uint32_t>(_indices.size()), 0});
  if (textured && !_batches.back().texture) _batches.back().texture = shape.texture;

  const auto first = static_cast<uint32_t>(_vertices.size());
  const glm::vec4 params(static_cast<float>(shape.mode), shape.radius, shape.thickness, 0);
  for (const Corner& corner : corners) {
    _vertices.push_back({corner.position, corner.uv, corner.color,
                         glm::vec4(corner.local, shape.halfSize), params});
  }
  // Two triangles share the diagonal from the first corner to the third. QuadCount divides by
  // these six indices, and OpaqueBackdrop takes the first index as the quad's first corner.
  _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  _batches.back().indexCount += 6;
}

void QuadLayer::AddRect(const glm::mat4& toSpace, const Rect& rect, const Rect& visible,
                        glm::vec4 color, const Shape& shape, glm::vec4 uv) {
  // The size test also keeps the division by rect.size below from dividing by zero.
  if (visible.size.x <= 0 || visible.size.y <= 0 || rect.size.x <= 0 || rect.size.y <= 0) return;
  const glm::vec2 corners[4] = {visible.min,
                                {visible.Max().x, visible.min.y},
                                visible.Max(),
                                {visible.min.x, visible.Max().y}};
  std::array<Corner, 4> out;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = corners[i];
    const glm::vec2 t = (p - rect.min) / rect.size;  // 0…1 across the whole rectangle, y up
    out[i].position = glm::vec3(toSpace * glm::vec4(p, 0, 1));
    // With uv 0 to 1 and only the left half visible, the right corners get t.x = 0.5 and so u =
    // 0.5: the image is cropped, not squeezed. v runs the other way, as t.y = 0 is the bottom edge
    // and takes uv.w.
    out[i].uv = {uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y};
    out[i].local = p - rect.Center();
    out[i].color = color;
  }
  Shape placed = shape;
  placed.halfSize = rect.size * 0.5f;
  AddQuad(out, placed);
}

void QuadLayer::AddText(const glm::mat4& toSpace, const Font& font, const ArrangedText& text,
                        float size, float pixelSize, glm::vec4 color) {
  if (text.glyphs.empty() || size <= 0) return;
  const GlyphAtlas& atlas = font.AtlasFor(pixelSize);
  // Scaled by the atlas's own pixel size, not the one asked for: text of size 24 from a 48-pixel
  // atlas gets 0.5.
  const float scale = size / atlas.PixelSize();
  Shape shape;
  shape.mode = QuadMode::Coverage;
  shape.texture = atlas.Texture();
  for (const PlacedGlyph& placed : text.glyphs) {
    const AtlasGlyph* glyph = atlas.Find(placed.codepoint);
    if (!glyph) continue;
    const Rect box{placed.pen + glyph->min * scale, (glyph->max - glyph->min) * scale};
    AddRect(toSpace, box, box, color, shape, glyph->uv);
  }
}

std::optional<glm::vec4> QuadLayer::OpaqueBackdrop(glm::vec2 size) const {
  if (_indices.empty()) return std::nullopt;
  const QuadVertex* corners = &_vertices[_indices.front()];
  const glm::vec4 color = corners[0].color;
  if (corners[0].params.x != static_cast<float>(QuadMode::Solid) || color.a < 1) {
    return std::nullopt;
  }
  glm::vec2 low(corners[0].position);
  glm::vec2 high = low;
  for (int i = 0; i < 4; ++i) {
    if (corners[i].color != color) return std::nullopt;
    low = glm::min(low, glm::vec2(corners[i].position));
    high = glm::max(high, glm::vec2(corners[i].position));
  }
  // Square to the axes and going round: every corner on the bounds in x and in y, and each
  // across from the corner two on from it.
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p(corners[i].position);
    const glm::vec2 across(corners[(i + 2) % 4].position);
    if ((p.x != low.x && p.x != high.x) || (p.y != low.y && p.y != high.y)) return std::nullopt;
    // Corners (0,0), (1,1), (1,0), (0,1) all lie on the bounds but cross over; the first and third
    // share y = 0, so they fail here.
    if (p.x == across.x || p.y == across.y) return std::nullopt;
  }
  if (low.x > 0 || low.y > 0 || high.x < size.x || high.y < size.y) return std::nullopt;
  return color;
}

void QuadLayer::Clear() {
  _vertices.clear();
  _indices.clear();
  _batches.clear();
}

}  // namespace hoopcraft::platform
