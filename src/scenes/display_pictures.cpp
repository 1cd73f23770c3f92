/*
 * Paints the badges and icons of the progress displays on small canvases and turns each into a
 * named sprite. A picture is built from back to front, so a later shape covers an earlier one, and
 * many outlines are simply a larger shape showing round a smaller one. Sizes are fractions of the
 * canvas, so a picture keeps its proportions if the pixel size changes, apart from a few line
 * widths given in pixels. Each call draws afresh and keeps nothing, so a caller that needs a
 * picture often should hold on to the sprite.
 */
#include "scenes/display_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/color.h"
#include "platform/render/picture_canvas.h"
#include "scenes/ui_kit.h"

namespace hoopcraft {
namespace {

using glm::vec2;
using glm::vec4;
using platform::Icon;
using platform::PictureCanvas;
using platform::Sprite;
using Palette = UiKit::Palette;

// Icons are drawn at this size and scaled down on screen, so they stay smooth at any size.
constexpr int kIconPixels = 96;
// Larger than the icons, as a court badge holds far more detail.
constexpr int kCourtPixels = 128;

vec4 Opaque(glm::vec3 colour) {
  return {colour, 1};
}

vec4 Mix(vec4 a, vec4 b, float t) {
  return a + (b - a) * t;
}

// A disc with a white icon on it, the look of the level row.
Sprite Disc(const char* name, vec4 disc, Icon icon, vec4 iconColour) {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  // A radius of 0.47 · 96 ≈ 45 leaves about 3 pixels to the canvas edge, so the disc's rim is not
  // cut off.
  canvas.Circle(centre, kIconPixels * 0.47f, disc);
  canvas.DrawIcon(icon, centre, kIconPixels * 0.58f, iconColour);
  return Sprite::FromPicture(name, canvas.Finish());
}

}  // namespace

Sprite DisplayPictures::CourtBadge(const Content::Court& court) {
  const Content::Look& look = court.look;
  constexpr float size = kCourtPixels;
  PictureCanvas canvas(kCourtPixels, kCourtPixels);
  const vec4 sky = Opaque(look.sky);
  // The canvas has y downwards, so the sky fills 0 to about 72 of the 128 pixels and the floor the
  // rest.
  const float horizon = size * 0.56f;
  // The sky, lighter towards the horizon, over the floor.
  canvas.Box({0, 0}, {size, horizon}, sky);
  // A single lighter band from about 39 down to the horizon, not a gradient.
  canvas.Box({0, horizon * 0.55f}, {size, horizon}, Mix(sky, vec4(1), 0.18f));
  canvas.Box({0, horizon}, {size, size}, Opaque(look.ground));
  // The lane under the hoop, in perspective, and its lines.
  const std::vector<vec2> lane = {{size * 0.36f, horizon + 4},
                                  {size * 0.64f, horizon + 4},
                                  {size * 0.86f, size},
                                  {size * 0.14f, size}};
  canvas.Polygon(lane, Opaque(look.lines));
  // Slightly smaller than the lane, so the lane's colour stays visible as lines: about 2 pixels at
  // the far end and 4 at the near end, which adds to the perspective.
  const std::vector<vec2> paint = {{size * 0.375f, horizon + 6},
                                   {size * 0.625f, horizon + 6},
                                   {size * 0.83f, size},
                                   {size * 0.17f, size}};
  canvas.Polygon(paint, Opaque(look.paint));
  // The pole, the board with its edge and square, the ring.
  canvas.Box({size * 0.475f, size * 0.36f}, {size * 0.525f, horizon + 10}, Opaque(look.pole));
  // Covers the top of the pole, which has to be drawn first. The lighter board inside is 0.015 ·
  // 128 ≈ 2 pixels smaller on each side, and that leaves the edge.
  canvas.Box({size * 0.25f, size * 0.12f}, {size * 0.75f, size * 0.42f}, Opaque(look.pole), 3);
  canvas.Box({size * 0.265f, size * 0.135f}, {size * 0.735f, size * 0.405f}, Opaque(look.backboard),
             2);
  const vec4 rim = Opaque(look.rim);
  canvas.Box({size * 0.42f, size * 0.24f}, {size * 0.58f, size * 0.36f}, rim);
  // Ends at the same height as the rim-coloured box under it, so only the top and the sides remain
  // as lines and the square is open towards the ring.
  canvas.Box({size * 0.435f, size * 0.255f}, {size * 0.565f, size * 0.36f}, Opaque(look.backboard));
  canvas.Ring({size * 0.5f, size * 0.38f}, size * 0.07f, 3.0f, rim);
  // A ball waiting on the floor.
  canvas.Circle({size * 0.5f, size * 0.84f}, size * 0.075f, Opaque(look.ball));
  // A rounded frame with a white edge, like the menus' cards.
  const float corner = size * 0.2f;
  // Signed distance to a rounded rectangle one pixel inside the canvas: negative inside, 0 on the
  // edge, positive outside. With corner = 25.6, the top middle (64, 1) gives q = (-37.4, 25.6) and
  // 25.6 - 25.6 = 0, the centre gives -63, and the canvas corner (0, 0) about 12.
  const auto frame = [=](vec2 p) {
    const vec2 q = glm::abs(p - vec2(size / 2)) - vec2(size / 2 - 1) + corner;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
  };
  canvas.Clip(frame);
  // Turns the frame's distance into a band: the result is at most 0 where frame(p) lies between -5
  // and 0, which is a 5 pixel edge just inside the outline. It comes last so that the scene does
  // not cover it.
  canvas.Fill([&](vec2 p) { return std::abs(frame(p) + 2.5f) - 2.5f; }, Palette::card);
  // The court's name is part of the sprite's name, so badges can be told apart as long as the
  // names differ.
  return Sprite::FromPicture("court:" + court.name, canvas.Finish());
}

Sprite DisplayPictures::LevelPassed() {
  return Disc("levelPassed", Palette::green, Icon::Check, Palette::card);
}

Sprite DisplayPictures::LevelFailed() {
  return Disc("levelFailed", Palette::red, Icon::Cross, Palette::card);
}

Sprite DisplayPictures::SafeLevelPassed() {
  return Disc("safeLevelPassed", platform::ColorFromHex(0xc8f5dc), Icon::Check, Palette::ink);
}

Sprite DisplayPictures::SafeLevelFailed() {
  return Disc("safeLevelFailed", platform::ColorFromHex(0x6e0f1f), Icon::Cross, Palette::card);
}

Sprite DisplayPictures::LevelCurrent() {
  return Disc("levelCurrent", Palette::orange, Icon::Ball, Palette::card);
}

// Has no icon, so it does not go through Disc. The faint fill lets the panel show through, and the
// level reads as still empty.
Sprite DisplayPictures::LevelComing() {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  canvas.Circle(centre, kIconPixels * 0.47f, platform::WithAlpha(Palette::card, 0.35f));
  canvas.Ring(centre, kIconPixels * 0.43f, 5, Palette::card);
  return Sprite::FromPicture("levelComing", canvas.Finish());
}

Sprite DisplayPictures::BasketScored() {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  // The ball's seams show the dark disc under it.
  canvas.Circle(centre, kIconPixels * 0.46f, platform::ColorFromHex(0x5a2a0c));
  // Drawn over the dark disc and never before it, since the disc would hide the ball.
  canvas.DrawIcon(Icon::Ball, centre, kIconPixels * 0.99f, Palette::orange);
  return Sprite::FromPicture("basketScored", canvas.Finish());
}

Sprite DisplayPictures::BasketToScore() {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  canvas.Circle(centre, kIconPixels * 0.44f, platform::WithAlpha(Palette::ink, 0.45f));
  canvas.Ring(centre, kIconPixels * 0.42f, 5, platform::WithAlpha(Palette::card, 0.85f));
  return Sprite::FromPicture("basketToScore", canvas.Finish());
}

Sprite DisplayPictures::SafeBasketScored() {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  canvas.Circle(centre, kIconPixels * 0.46f, Palette::ink);
  canvas.DrawIcon(Icon::Ball, centre, kIconPixels * 0.99f, Palette::card);
  return Sprite::FromPicture("safeBasketScored", canvas.Finish());
}

// The same shapes as BasketToScore with a nearly solid disc, 0.85 instead of 0.45, to stand out
// more strongly against the pale scored ball.
Sprite DisplayPictures::SafeBasketToScore() {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  canvas.Circle(centre, kIconPixels * 0.44f, platform::WithAlpha(Palette::ink, 0.85f));
  canvas.Ring(centre, kIconPixels * 0.42f, 5, platform::WithAlpha(Palette::card, 0.85f));
  return Sprite::FromPicture("safeBasketToScore", canvas.Finish());
}

Sprite DisplayPictures::Heart() {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  canvas.DrawIcon(Icon::Heart, centre, kIconPixels * 1.0f, Palette::card);
  // The red heart is 0.8 of the pale one, so 96 - 76.8 = 19.2 pixels are shared between both sides
  // and leave a pale outline.
  canvas.DrawIcon(Icon::Heart, centre, kIconPixels * 0.8f, Palette::red);
  return Sprite::FromPicture("heart", canvas.Finish());
}

// Keeps the outline of Heart, so a spent item has the same size and place in the row; the grey
// fill and the cross on top mark it.
Sprite DisplayPictures::HeartMissed() {
  PictureCanvas canvas(kIconPixels, kIconPixels);
  const vec2 centre(kIconPixels / 2.0f);
  canvas.DrawIcon(Icon::Heart, centre, kIconPixels * 1.0f, Palette::card);
  canvas.DrawIcon(Icon::Heart, centre, kIconPixels * 0.8f, platform::ColorFromHex(0x3a3f4b));
  canvas.DrawIcon(Icon::Cross, centre, kIconPixels * 0.5f, Palette::card);
  return Sprite::FromPicture("heartMissed", canvas.Finish());
}

}  // namespace hoopcraft
