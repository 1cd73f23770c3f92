#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/bitmap.h"

namespace hoopcraft::platform {

// The drawn icons. Every one is made by code (icon_atlas.cpp); none is read from a file.
enum class Icon {
  Ball,
  Star,
  Heart,
  Check,
  Cross,
  Coin,
  Lock,
  Gift,
  Gear,
  Play,
  Pause,
  Restart,
  Home,
  Sound,
  Mute,
  Music,
  Vibrate,
  Bomb,
  Trophy,
  ArrowUp,
};
inline constexpr int kIconCount = static_cast<int>(Icon::ArrowUp) + 1;
std::string_view IconName(Icon icon);

enum class SpriteShape { Solid, Circle, RoundedRect, Ring, Icon, Picture };

// What an image or a sprite renderer draws inside its rectangle, tinted by its colour. Lengths
// (corner radius, ring thickness) are in the units of the rectangle: canvas units for the UI,
// metres in the world. A circle in a rectangle that is not square becomes a stadium. A picture
// is an RGBA image the game drew itself (a court's badge, a coloured icon), shown with its own
// colours times the tint; its name says what it shows, for tests and automation.
class Sprite {
 public:
  Sprite() = default;
  static Sprite Solid() { return {}; }
  static Sprite Circle() { return Sprite(SpriteShape::Circle); }
  static Sprite RoundedRect(float cornerRadius) {
    Sprite sprite(SpriteShape::RoundedRect);
    sprite._radius = cornerRadius;
    return sprite;
  }
  static Sprite Ring(float thickness) {
    Sprite sprite(SpriteShape::Ring);
    sprite._thickness = thickness;
    return sprite;
  }
  static Sprite FromIcon(Icon icon) {
    Sprite sprite(SpriteShape::Icon);
    sprite._icon = icon;
    return sprite;
  }

  static Sprite FromPicture(std::string name, std::shared_ptr<const Bitmap> pixels) {
    Sprite sprite(SpriteShape::Picture);
    sprite._pictureName = std::move(name);
    sprite._picture = std::move(pixels);
    return sprite;
  }

  SpriteShape Shape() const { return _shape; }
  float CornerRadius() const { return _radius; }
  float Thickness() const { return _thickness; }
  Icon GetIcon() const { return _icon; }
  const std::string& PictureName() const { return _pictureName; }
  // Four channels; null for every shape but Picture.
  const std::shared_ptr<const Bitmap>& PicturePixels() const { return _picture; }

  bool operator==(const Sprite& other) const = default;

 private:
  explicit Sprite(SpriteShape shape) : _shape(shape) {}

  SpriteShape _shape = SpriteShape::Solid;
  float _radius = 0;
  float _thickness = 0;
  Icon _icon = Icon::Ball;
  std::string _pictureName;
  std::shared_ptr<const Bitmap> _picture;
};

}  // namespace hoopcraft::platform
