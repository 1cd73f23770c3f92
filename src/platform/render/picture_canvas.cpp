/*
 * Paints shapes into a float RGBA buffer from signed distances, then converts it to bytes. The
 * shape methods only build a distance function; Fill evaluates it at each pixel centre, turns it
 * into coverage and blends the colour over what is there. Order matters: later shapes cover
 * earlier ones, and Clip affects only what was painted before it.
 */
#include "platform/render/picture_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/icon_atlas.h"

namespace hoopcraft::platform {
namespace {

float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Dividing by the resulting alpha keeps the colour straight. White at 0.5 over black at 0.5 gives
// alpha 0.75 and a grey of 0.5 / 0.75 = 0.67. The early return avoids dividing by zero.
glm::vec4 Over(glm::vec4 under, glm::vec3 color, float alpha) {
  const float outAlpha = alpha + under.a * (1 - alpha);
  if (outAlpha <= 0) return glm::vec4(0);
  const glm::vec3 rgb = (color * alpha + glm::vec3(under) * under.a * (1 - alpha)) / outAlpha;
  return {rgb, outAlpha};
}

uint8_t Byte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PictureCanvas::PictureCanvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height, glm::vec4(0)) {}

void PictureCanvas::Fill(const Distance& distance, glm::vec4 color) {
  if (!_bleed) _bleed = glm::vec3(color);
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      const float alpha = color.a * Coverage(distance({x + 0.5f, y + 0.5f}));
      if (alpha <= 0) continue;
      glm::vec4& pixel = _pixels[static_cast<size_t>(y) * _width + x];
      pixel = Over(pixel, glm::vec3(color), alpha);
    }
  }
}

void PictureCanvas::Circle(glm::vec2 centre, float radius, glm::vec4 color) {
  Fill([=](glm::vec2 p) { return glm::length(p - centre) - radius; }, color);
}

void PictureCanvas::Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color) {
  Fill([=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - thickness / 2; },
       color);
}

void PictureCanvas::Box(glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius) {
  const glm::vec2 centre = (min + max) / 2.0f;
  const glm::vec2 half = (max - min) / 2.0f;
  // Limits the radius to half the shorter side: 50 on a 40×20 box becomes 10.
  const float r = std::min({radius, half.x, half.y});
  Fill(
      [=](glm::vec2 p) {
        // Folds the point into one quadrant, measured from the centre of the corner's arc. The
        // length term counts outside the inner box, the min term inside it. With half = (10, 10)
        // and r = 2, an offset of (10, 0) gives q = (2, -8) and a distance of 2 + 0 - 2 = 0, on
        // the edge.
        const glm::vec2 q = glm::abs(p - centre) - half + r;
        return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
      },
      color);
}

void PictureCanvas::Polygon(const std::vector<glm::vec2>& corners, glm::vec4 color) {
  if (corners.size() < 3) return;
  // Capturing by reference is enough, because Fill is done with the function when it returns.
  Fill(
      [&corners](glm::vec2 p) {
        float nearest = std::numeric_limits<float>::max();
        bool inside = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
          const glm::vec2 a = corners[j];
          const glm::vec2 edge = corners[i] - a;
          const float along = std::clamp(glm::dot(p - a, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
          nearest = std::min(nearest, glm::length(p - a - edge * along));
          // Counts the edges crossed by a ray towards +x; an odd number means inside. One strict
          // and one non-strict side count a shared corner once, and a horizontal edge never
          // crosses, so edge.y is not zero in the division below.
          const bool crosses = (corners[i].y > p.y) != (a.y > p.y);
          if (crosses && p.x < a.x + edge.x * (p.y - a.y) / edge.y) inside = !inside;
        }
        return inside ? -nearest : nearest;
      },
      color);
}

void PictureCanvas::DrawIcon(Icon icon, glm::vec2 centre, float size, glm::vec4 color) {
  const float half = size / 2;
  Fill(
      [=](glm::vec2 p) {
        // Icon space runs −1…1 with y up; its distances are in half-widths.
        const glm::vec2 local((p.x - centre.x) / half, (centre.y - p.y) / half);
        // Scaled back to pixels, the unit Coverage expects: at size 60, 0.1 becomes 3 pixels.
        return IconAtlas::Distance(icon, local) * half;
      },
      color);
}

void PictureCanvas::Clip(const Distance& mask) {
  for (int y = 0; y < _height; ++y) {
    for (int x = 0; x < _width; ++x) {
      // Only alpha shrinks; a pixel cut to zero takes the bleed colour in Finish.
      _pixels[static_cast<size_t>(y) * _width + x].a *= Coverage(mask({x + 0.5f, y + 0.5f}));
    }
  }
}

std::shared_ptr<const Bitmap> PictureCanvas::Finish() const {
  auto bitmap = std::make_shared<Bitmap>(_width, _height, 4);
  const glm::vec3 bleed = _bleed.value_or(glm::vec3(1));
  for (int y = 0; y < _height; ++y) {
    uint8_t* row = bitmap->Row(y);
    for (int x = 0; x < _width; ++x) {
      const glm::vec4 pixel = _pixels[static_cast<size_t>(y) * _width + x];
      const glm::vec3 rgb = pixel.a > 0 ? glm::vec3(pixel) : bleed;
      uint8_t* out = row + static_cast<size_t>(x) * 4;
      out[0] = Byte(rgb.r);
      out[1] = Byte(rgb.g);
      out[2] = Byte(rgb.b);
      out[3] = Byte(pixel.a);
    }
  }
  return bitmap;
}

}  // namespace hoopcraft::platform
