#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/render/rect.h"

namespace hoopcraft::platform {

class Font;
struct ArrangedText;

// How the quad shader colours a quad's pixels.
enum class QuadMode {
  Solid = 0,        // the vertex colour
  RoundedRect = 1,  // a rounded rectangle (radius 0: sharp corners), edges smoothed
  Ring = 2,         // the outline of a rounded rectangle, `thickness` wide
  Coverage = 3,     // colour × texture red (glyphs)
  Distance = 4,     // colour × the shape of a distance-field texture (icons)
  Picture = 5,      // colour × an RGBA texture (pictures the game drew)
};

struct QuadVertex {
  glm::vec3 position{0};
  glm::vec2 uv{0};
  glm::vec4 color{1};
  glm::vec4 shape{0};   // position from the shape's centre (xy), the shape's half size (zw)
  glm::vec4 params{0};  // mode, corner radius, ring thickness, unused
};

// A run of quads drawn with one texture (or none) in one call.
struct QuadBatch {
  std::shared_ptr<const Bitmap> texture;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Quads in draw order, batched where consecutive quads can share a draw call.
class QuadLayer {
 public:
  struct Corner {
    glm::vec3 position{0};
    glm::vec2 uv{0};
    glm::vec2 local{0};  // from the shape's centre, in the shape's units
    glm::vec4 color{1};
  };
  struct Shape {
    QuadMode mode = QuadMode::Solid;
    glm::vec2 halfSize{0};
    float radius = 0;
    float thickness = 0;
    std::shared_ptr<const Bitmap> texture;  // needed by Coverage, Distance and Picture
  };

  // Corners go round the quad: a, b, c, d.
  void AddQuad(const std::array<Corner, 4>& corners, const Shape& shape);
  // A rectangle given in a space that `toSpace` maps into the layer's space. `visible` is
  // the part of `rect` to draw (a filled image), `uv` the texture rectangle (u0, v0 top, u1,
  // v1) over the whole of `rect`.
  void AddRect(const glm::mat4& toSpace, const Rect& rect, const Rect& visible, glm::vec4 color,
               const Shape& shape, glm::vec4 uv = {0, 0, 1, 1});
  // Laid-out text; `toSpace` maps the layout's frame, `pixelSize` picks the glyph atlas.
  void AddText(const glm::mat4& toSpace, const Font& font, const ArrangedText& text, float size,
               float pixelSize, glm::vec4 color);

  void Clear();
  bool Empty() const { return _indices.empty(); }
  // The colour of the first quad when it is an opaque solid rectangle, square to the axes, that
  // covers the whole of (0, 0) to `size` in the layer's space: nothing drawn before it shows.
  std::optional<glm::vec4> OpaqueBackdrop(glm::vec2 size) const;
  size_t QuadCount() const { return _indices.size() / 6; }
  const std::vector<QuadVertex>& Vertices() const { return _vertices; }
  const std::vector<uint32_t>& Indices() const { return _indices; }
  const std::vector<QuadBatch>& Batches() const { return _batches; }

 private:
  std::vector<QuadVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<QuadBatch> _batches;
};

}  // namespace hoopcraft::platform
