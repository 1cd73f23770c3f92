#pragma once

#include <string_view>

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

enum class SpriteShape { Solid, Circle, RoundedRect, Ring, Icon };

// What an image or a sprite renderer draws inside its rectangle, tinted by its colour. Lengths
// (corner radius, ring thickness) are in the units of the rectangle: canvas units for the UI,
// metres in the world. A circle in a rectangle that is not square becomes a stadium.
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

  SpriteShape Shape() const { return _shape; }
  float CornerRadius() const { return _radius; }
  float Thickness() const { return _thickness; }
  Icon GetIcon() const { return _icon; }

  bool operator==(const Sprite& other) const = default;

 private:
  explicit Sprite(SpriteShape shape) : _shape(shape) {}

  SpriteShape _shape = SpriteShape::Solid;
  float _radius = 0;
  float _thickness = 0;
  Icon _icon = Icon::Ball;
};

}  // namespace hoopcraft::platform
