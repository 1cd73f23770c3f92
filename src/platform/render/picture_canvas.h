#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/render/sprite.h"

namespace hoopcraft::platform {

// Paints an RGBA picture in memory, shape over shape with smooth edges, for sprites the game
// draws itself (Sprite::FromPicture): badges, coloured icons, a court's likeness. Coordinates
// are pixels from the top left corner, y down; colours are straight (not premultiplied).
//
//   PictureCanvas canvas(96, 96);
//   canvas.Circle({48, 48}, 46, green);
//   canvas.DrawIcon(Icon::Check, {48, 48}, 60, white);
//   std::shared_ptr<const Bitmap> pixels = canvas.Finish();
class PictureCanvas {
 public:
  // `distance` gives, for a pixel centre, the signed distance in pixels to a shape's edge
  // (negative inside).
  using Distance = std::function<float(glm::vec2)>;

  PictureCanvas(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }

  void Fill(const Distance& distance, glm::vec4 color);
  void Circle(glm::vec2 centre, float radius, glm::vec4 color);
  void Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color);
  // A rectangle from `min` to `max`, its corners rounded by `radius`.
  void Box(glm::vec2 min, glm::vec2 max, glm::vec4 color, float radius = 0);
  // A convex or concave polygon, its corners in order.
  void Polygon(const std::vector<glm::vec2>& corners, glm::vec4 color);
  // One of the drawn icons in a square of `size` pixels centred on `centre`.
  void DrawIcon(Icon icon, glm::vec2 centre, float size, glm::vec4 color);
  // Everything painted so far is kept only where `mask` is inside (a rounded frame, a disc).
  void Clip(const Distance& mask);

  // The picture, four channels.
  std::shared_ptr<const Bitmap> Finish() const;

 private:
  int _width;
  int _height;
  std::vector<glm::vec4> _pixels;
  // The colour of the first shape, given to fully clear pixels so that filtering at the
  // picture's edge blends towards it rather than towards black.
  std::optional<glm::vec3> _bleed;
};

}  // namespace hoopcraft::platform
