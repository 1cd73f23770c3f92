#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/glyph_atlas.h"

namespace hoopcraft::platform {

enum class FontStyle { Regular, Bold };

// A TrueType font: metrics for layout at any size, and glyph atlases rasterised per size
// bucket so that text is drawn from a texture close to its on-screen size (never more than one
// bucket step, about 15 %, larger), which keeps it sharp.
//
// Sizes are em sizes: `size` units per em. The drawable characters are Latin-1 and a few
// symbols; any other codepoint is drawn as '?'.
class Font {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is not a font.
  static std::unique_ptr<Font> Load(const std::string& path);
  Font(std::vector<unsigned char> data, std::string name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return _name; }
  float Ascent(float size) const;
  // Negative: below the baseline.
  float Descent(float size) const;
  float LineHeight(float size) const;
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  // The codepoint itself when the font draws it, else '?'.
  char32_t Drawable(char32_t codepoint) const;

  // The atlas for drawing at `pixelSize` pixels per em; made on first use.
  const GlyphAtlas& AtlasFor(float pixelSize) const;
  // The bucket that AtlasFor uses for `pixelSize`.
  static float BucketSize(float pixelSize);

 private:
  struct Impl;
  std::unique_ptr<GlyphAtlas> Rasterise(float pixelSize) const;
  int GlyphIndex(char32_t codepoint) const;

  std::string _name;
  std::unique_ptr<Impl> _impl;
  std::vector<char32_t> _charset;
  mutable std::unordered_map<char32_t, int> _glyphIndex;
  mutable std::map<int, std::unique_ptr<GlyphAtlas>> _atlases;
};

}  // namespace hoopcraft::platform
