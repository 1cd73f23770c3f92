/*
 * Loads a TrueType font, answers questions about its metrics and draws its characters into atlases
 * with stb_truetype. The constructor reads the font-wide metrics and settles which wanted
 * characters the font has; text measuring and atlases both depend on that set. Metrics scale to
 * whatever size is asked for, while atlases are made on first use for a limited series of sizes
 * and then kept. Glyph indices are cached in the same lazy way.
 */
#include "platform/render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace hoopcraft::platform {
namespace {

constexpr float kSmallestBucket = 10.0f;
constexpr float kLargestBucket = 160.0f;
// Five buckets per doubling.
const float kBucketRatio = std::pow(2.0f, 0.2f);
// Texels between glyphs: text drawn far smaller than its atlas (3D text in the distance) reads
// from mipmaps, where narrower gaps would let neighbours bleed in.
constexpr int kPadding = 2;

// Must stay in ascending order without duplicates: the font's character set is filtered from this
// list in order, and `Drawable` searches it by bisection.
std::vector<char32_t> WantedCharacters() {
  std::vector<char32_t> wanted;
  for (char32_t c = 0x20; c <= 0x7e; ++c) wanted.push_back(c);
  for (char32_t c = 0xa0; c <= 0xff; ++c) wanted.push_back(c);
  for (char32_t c :
       {0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2026, 0x20ac, 0x2190, 0x2191,
        0x2192, 0x2193, 0x221e, 0x2605, 0x2606, 0x2665, 0x2713, 0x2714, 0x2715, 0x2716}) {
    wanted.push_back(c);
  }
  return wanted;
}

// Never below 64: 1 gives 64, 65 gives 128.
int NextPowerOfTwo(int value) {
  int result = 64;
  while (result < value) result *= 2;
  return result;
}

}  // namespace

// `info` points into `data` rather than copying it, so the bytes must stay unchanged for as long
// as the font is used.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  float unitsPerEm = 1;
};

// Throws when the file cannot be opened or read in full. An empty file is left for the constructor
// to reject.
std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw std::runtime_error("cannot read font file '" + path + "'");
  // Read in one go at its size: a byte-by-byte read grows the buffer to twice the file's size.
  const std::streamoff size = file.tellg();
  std::vector<unsigned char> data(size > 0 ? static_cast<size_t>(size) : 0);
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    throw std::runtime_error("cannot read font file '" + path + "'");
  }
  return std::make_unique<Font>(std::move(data), path);
}

Font::Font(std::vector<unsigned char> data, std::string name)
    : _name(std::move(name)), _impl(std::make_unique<Impl>()) {
  // Moved into place before `stbtt_InitFont`, which keeps the pointer it is given.
  _impl->data = std::move(data);
  const int offset = _impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(_impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&_impl->info, _impl->data.data(), offset)) {
    throw std::runtime_error("'" + _name + "' is not a TrueType font");
  }
  stbtt_GetFontVMetrics(&_impl->info, &_impl->ascent, &_impl->descent, &_impl->lineGap);
  // stb gives the scale for a one-pixel em; its inverse is the number of font units per em.
  _impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&_impl->info, 1.0f);
  for (char32_t c : WantedCharacters()) {
    // Index 0 is the font's missing glyph. Space is kept regardless, since it needs only an
    // advance.
    if (c == U' ' || GlyphIndex(c) != 0) _charset.push_back(c);
  }
}

Font::~Font() = default;

// Misses are cached too, as 0, so a character the font lacks is looked up only once.
int Font::GlyphIndex(char32_t codepoint) const {
  auto found = _glyphIndex.find(codepoint);
  if (found != _glyphIndex.end()) return found->second;
  const int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
  _glyphIndex.emplace(codepoint, index);
  return index;
}

float Font::Ascent(float size) const {
  return static_cast<float>(_impl->ascent) * size / _impl->unitsPerEm;
}
float Font::Descent(float size) const {
  return static_cast<float>(_impl->descent) * size / _impl->unitsPerEm;
}
float Font::LineHeight(float size) const {
  // Descent is normally negative in font units, so subtracting it adds the part below the
  // baseline.
  return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * size /
         _impl->unitsPerEm;
}

char32_t Font::Drawable(char32_t codepoint) const {
  return std::binary_search(_charset.begin(), _charset.end(), codepoint) ? codepoint : U'?';
}

// The size is that of the em: with 2048 units per em, an advance of 1024 at size 32 gives 16.
// Characters outside the set are measured as the question mark that replaces them.
float Font::Advance(char32_t codepoint, float size) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&_impl->info, GlyphIndex(Drawable(codepoint)), &advance, &bearing);
  return static_cast<float>(advance) * size / _impl->unitsPerEm;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  const int kern = stbtt_GetGlyphKernAdvance(&_impl->info, GlyphIndex(Drawable(left)),
                                             GlyphIndex(Drawable(right)));
  return static_cast<float>(kern) * size / _impl->unitsPerEm;
}

// Goes up to the next step, then rounds to a whole number: 24 lies between steps 6 and 7 and gives
// 26. Sizes above the largest bucket share it, so their glyphs must be enlarged.
float Font::BucketSize(float pixelSize) {
  // Written as a negation so that NaN also ends up in the smallest bucket.
  if (!(pixelSize > kSmallestBucket)) return kSmallestBucket;
  const float steps =
      std::ceil(std::log(pixelSize / kSmallestBucket) / std::log(kBucketRatio) - 1e-4f);
  return std::min(std::round(kSmallestBucket * std::pow(kBucketRatio, steps)), kLargestBucket);
}

const GlyphAtlas& Font::AtlasFor(float pixelSize) const {
  const float bucket = BucketSize(pixelSize);
  // Buckets are whole numbers, so the cast loses nothing and each has its own key.
  auto& slot = _atlases[static_cast<int>(bucket)];
  if (!slot) slot = Rasterise(bucket);
  return *slot;
}

std::unique_ptr<GlyphAtlas> Font::Rasterise(float pixelSize) const {
  // Small sizes get twice the horizontal resolution: glyphs land between pixels more evenly.
  const unsigned oversample = pixelSize <= 40 ? 2 : 1;
  std::vector<int> codepoints(_charset.begin(), _charset.end());
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_range range{};
  // The macro selects scaling by em rather than by ascent to descent, matching the metric methods
  // above.
  range.font_size = STBTT_POINT_SIZE(pixelSize);
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  std::vector<stbrp_rect> rects(codepoints.size());

  // Size the texture from the glyphs' own boxes, doubling until they all fit.
  stbtt_pack_context context{};
  // A measuring pass without pixels: it only collects the glyph boxes, padding and oversampling
  // included.
  stbtt_PackBegin(&context, nullptr, 1 << 14, 1 << 14, 0, kPadding, nullptr);
  stbtt_PackSetOversampling(&context, oversample, 1);
  const int count =
      stbtt_PackFontRangesGatherRects(&context, &_impl->info, &range, 1, rects.data());
  stbtt_PackEnd(&context);
  long area = 0;
  int widest = 1;
  for (int i = 0; i < count; ++i) {
    area += static_cast<long>(rects[i].w) * rects[i].h;
    widest = std::max(widest, static_cast<int>(rects[i].w));
  }
  // Allows a fifth more area for packing waste. An area of 100000 gives a width of 512, then a
  // height of 256.
  int width = NextPowerOfTwo(std::max(widest, static_cast<int>(std::sqrt(area * 1.2))));
  int height = NextPowerOfTwo(static_cast<int>(area * 1.2 / width) + 1);
  std::shared_ptr<Bitmap> bitmap;
  for (;;) {
    bitmap = std::make_shared<Bitmap>(width, height, 1);
    stbtt_PackBegin(&context, bitmap->Pixels().data(), width, height, 0, kPadding, nullptr);
    stbtt_PackSetOversampling(&context, oversample, 1);
    // Gathered anew on each try, because packing writes its results into the rectangles.
    stbtt_PackFontRangesGatherRects(&context, &_impl->info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&context, rects.data(), count);
    const bool all = std::all_of(rects.begin(), rects.begin() + count,
                                 [](const stbrp_rect& rect) { return rect.was_packed != 0; });
    if (all) {
      stbtt_PackFontRangesRenderIntoRects(&context, &_impl->info, &range, 1, rects.data());
      stbtt_PackEnd(&context);
      break;
    }
    stbtt_PackEnd(&context);
    // Grows the shorter side, so 512×256 becomes 512×512, then 1024×512.
    if (height < width) {
      height *= 2;
    } else {
      width *= 2;
    }
  }

  bitmap->ReleaseWhenUploaded();
  std::unordered_map<char32_t, AtlasGlyph> glyphs;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& c = packed[i];
    // Such characters get no entry in the atlas, though `Advance` still gives their width.
    if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;  // no ink (space)
    AtlasGlyph glyph;
    glyph.uv = {c.x0 / w, c.y0 / h, c.x1 / w, c.y1 / h};
    // stb's offsets run down from the baseline and these run up: yoff -20 and yoff2 4 become a top
    // of 20 and a bottom of -4, in pixels at the bucket's size.
    glyph.min = {c.xoff, -c.yoff2};
    glyph.max = {c.xoff2, -c.yoff};
    glyphs.emplace(static_cast<char32_t>(codepoints[i]), glyph);
  }
  return std::make_unique<GlyphAtlas>(pixelSize, std::move(bitmap), std::move(glyphs));
}

}  // namespace hoopcraft::platform
