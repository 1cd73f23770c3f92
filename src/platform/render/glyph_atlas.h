#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>

#include "platform/render/bitmap.h"

namespace hoopcraft::platform {

// Where a glyph sits in its atlas and how its quad lies around the pen.
struct AtlasGlyph {
  // (u0, v0, u1, v1); v0 is the top row.
  glm::vec4 uv{0};
  // Quad corners relative to the pen on the baseline, in atlas pixels, y up.
  glm::vec2 min{0};
  glm::vec2 max{0};
};

// The glyphs of one font rasterised at one pixel size (a size bucket), as coverage.
class GlyphAtlas {
 public:
  GlyphAtlas(float pixelSize, std::shared_ptr<const Bitmap> texture,
             std::unordered_map<char32_t, AtlasGlyph> glyphs)
      : _pixelSize(pixelSize), _texture(std::move(texture)), _glyphs(std::move(glyphs)) {}

  float PixelSize() const { return _pixelSize; }
  const std::shared_ptr<const Bitmap>& Texture() const { return _texture; }
  // nullptr for a codepoint without ink or outside the atlas.
  const AtlasGlyph* Find(char32_t codepoint) const {
    auto found = _glyphs.find(codepoint);
    return found == _glyphs.end() ? nullptr : &found->second;
  }

 private:
  float _pixelSize;
  std::shared_ptr<const Bitmap> _texture;
  std::unordered_map<char32_t, AtlasGlyph> _glyphs;
};

}  // namespace hoopcraft::platform
