/*
 * Draws a set of icons from formulas into one single-channel texture, as signed distance fields
 * rather than as plain coverage. Small shape functions give the distance from a point to a circle,
 * box, stroke or polygon; the icon functions combine these, and IconAtlas::Distance picks the icon
 * function for an enum value. The constructor walks the cells of a grid, asks Distance at each
 * texel centre and stores the result as a byte. UvRect repeats the constructor's cell arithmetic,
 * so the two must change together. The shape functions depend only on their arguments and
 * constants, which lets BuildInBackground run the constructor on another thread.
 */
#include "platform/render/icon_atlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <initializer_list>
#include <system_error>

#include "platform/app/build_flags.h"

namespace hoopcraft::platform {
namespace {

using glm::vec2;
constexpr float kPi = glm::pi<float>();
// The icon fills this share of its cell; the rest keeps neighbours' fields apart.
constexpr float kFill = 0.84f;

// Like the other shapes, negative inside, zero on the outline and positive outside, with y
// pointing up. Icons are laid out in roughly -1 to 1 on both axes.
float Circle(vec2 p, vec2 centre, float radius) {
  return glm::length(p - centre) - radius;
}

// The band reaches halfThickness to either side of the radius: 0.7 with 0.05 covers 0.65 to 0.75.
float Ring(vec2 p, vec2 centre, float radius, float halfThickness) {
  return std::abs(glm::length(p - centre) - radius) - halfThickness;
}

// `half` is the full half-size with the rounding included, so a larger radius trims the corners
// without growing the box. With half (0.5, 0.5) and no radius, the point (0.8, 0.9) gives q =
// (0.3, 0.4) and a distance of 0.5; the centre gives -0.5 through the min/max term, as the length
// is zero there.
float Box(vec2 p, vec2 centre, vec2 half, float radius = 0) {
  const vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// A stroke with round ends: clamping h keeps the nearest point between a and b. The two ends must
// differ, or the division is by zero.
float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
  const vec2 pa = p - a;
  const vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - halfWidth;
}

// Distance to the nearest edge, with the sign found by counting edge crossings, so the vertices
// may run either way round and the outline may be concave, as in Star. Neighbouring vertices must
// differ, because each edge's squared length is a divisor.
template <size_t N>
float Polygon(vec2 p, const std::array<vec2, N>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1;
  for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
    const vec2 e = v[j] - v[i];
    const vec2 w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // The >= and < pair makes each edge's height range half open, so a vertex level with p is not
    // counted twice. Each crossing flips the sign; an odd number leaves it negative, meaning
    // inside.
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  // The loop compares squared distances, so a single root is enough here.
  return sign * std::sqrt(d);
}

float Union(std::initializer_list<float> parts) {
  return std::min(parts);
}
// Negating a distance swaps inside and outside, so the maximum keeps what is in the shape and not
// in the hole.
float Cut(float shape, float hole) {
  return std::max(shape, -hole);
}
float Intersect(float a, float b) {
  return std::max(a, b);
}

// Turns the point anticlockwise. Evaluating a shape at a turned point turns the drawn shape the
// opposite way, which is why callers pass negative angles.
vec2 Rotate(vec2 p, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The side seams are rings centred outside the ball; they cross the horizontal seam at x = 1.32 -
// 0.95 = 0.37 and its mirror image.
float Ball(vec2 p) {
  const float seams =
      Union({Segment(p, {0, -1}, {0, 1}, 0.035f), Segment(p, {-1, 0}, {1, 0}, 0.035f),
             Ring(p, {1.32f, 0}, 0.95f, 0.035f), Ring(p, {-1.32f, 0}, 0.95f, 0.035f)});
  return Cut(Circle(p, {0, 0}, 0.92f), seams);
}

float Star(vec2 p) {
  std::array<vec2, 10> points;
  for (size_t i = 0; i < points.size(); ++i) {
    // Outer and inner vertices alternate every 36 degrees from the top. The shift down by 0.06
    // balances the height: the points reach from 0.92 to about -0.85 instead of 0.98 to -0.79.
    const float angle = kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float radius = i % 2 == 0 ? 0.98f : 0.42f;
    points[i] = vec2(std::cos(angle), std::sin(angle)) * radius + vec2(0, -0.06f);
  }
  return Polygon(p, points);
}

float Heart(vec2 p) {
  const std::array<vec2, 3> point = {vec2(-0.83f, 0.2f), vec2(0, -0.86f), vec2(0.83f, 0.2f)};
  return Union(
      {Circle(p, {-0.42f, 0.36f}, 0.45f), Circle(p, {0.42f, 0.36f}, 0.45f), Polygon(p, point)});
}

float Check(vec2 p) {
  return Union({Segment(p, {-0.68f, 0.02f}, {-0.2f, -0.5f}, 0.13f),
                Segment(p, {-0.2f, -0.5f}, {0.72f, 0.58f}, 0.13f)});
}

float Cross(vec2 p) {
  return Union({Segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.14f),
                Segment(p, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.14f)});
}

float Coin(vec2 p) {
  const float marks = Union({Ring(p, {0, 0}, 0.7f, 0.05f), Box(p, {0, 0}, {0.1f, 0.36f}, 0.04f)});
  return Cut(Circle(p, {0, 0}, 0.92f), marks);
}

float Lock(vec2 p) {
  // Keeps the ring only where y is at least 0.1. The legs are as thick as the ring and run on down
  // into the body, whose top is at 0.14.
  const float shackle = Intersect(Ring(p, {0, 0.22f}, 0.4f, 0.09f), 0.1f - p.y);
  const float legs =
      Union({Box(p, {-0.4f, 0.12f}, {0.09f, 0.12f}), Box(p, {0.4f, 0.12f}, {0.09f, 0.12f})});
  const float body = Box(p, {0, -0.36f}, {0.66f, 0.5f}, 0.12f);
  const float keyhole = Union({Circle(p, {0, -0.26f}, 0.12f), Box(p, {0, -0.46f}, {0.05f, 0.16f})});
  return Union({shackle, legs, Cut(body, keyhole)});
}

float Gift(vec2 p) {
  const float body = Box(p, {0, -0.4f}, {0.7f, 0.46f}, 0.05f);
  const float lid = Box(p, {0, 0.2f}, {0.84f, 0.16f}, 0.05f);
  // The gap ends inside the lid and the body, at 0.26 and -0.66, so it doesn't split the gift in
  // two. The bow is joined after the cut and stays whole.
  const float ribbonGap = Box(p, {0, -0.2f}, {0.06f, 0.46f});
  const float bow =
      Union({Ring(p, {-0.26f, 0.6f}, 0.2f, 0.07f), Ring(p, {0.26f, 0.6f}, 0.2f, 0.07f)});
  return Union({Cut(Union({body, lid}), ribbonGap), bow});
}

float Gear(vec2 p) {
  float shape = Circle(p, {0, 0}, 0.62f);
  for (int tooth = 0; tooth < 8; ++tooth) {
    // Turns the point back to the top instead of turning the tooth: for tooth 2, (-0.74, 0)
    // becomes (0, 0.74), the centre of the box.
    const vec2 q = Rotate(p, -static_cast<float>(tooth) * kPi / 4);
    shape = std::min(shape, Box(q, {0, 0.74f}, {0.16f, 0.22f}, 0.04f));
  }
  return Cut(shape, Circle(p, {0, 0}, 0.26f));
}

float Play(vec2 p) {
  const std::array<vec2, 3> triangle = {vec2(-0.46f, 0.66f), vec2(-0.46f, -0.66f), vec2(0.7f, 0)};
  // Subtracting from a distance grows the shape by that much and rounds its corners, so the tip
  // reaches 0.76.
  return Polygon(p, triangle) - 0.06f;
}

float Pause(vec2 p) {
  return Union(
      {Box(p, {-0.3f, 0}, {0.15f, 0.68f}, 0.06f), Box(p, {0.3f, 0}, {0.15f, 0.68f}, 0.06f)});
}

float Restart(vec2 p) {
  // Three quarters of a ring running anticlockwise from the top round to the right, where a
  // head points on round the circle.
  const float upperRight = std::max(-p.x, -p.y);
  const float arc = Cut(Ring(p, {0, 0}, 0.62f, 0.11f), upperRight);
  const std::array<vec2, 3> head = {vec2(0.3f, 0.02f), vec2(0.94f, 0.02f), vec2(0.62f, 0.42f)};
  return Union({arc, Polygon(p, head)});
}

float Home(vec2 p) {
  const std::array<vec2, 3> roof = {vec2(-0.92f, 0.02f), vec2(0.92f, 0.02f), vec2(0, 0.86f)};
  const float house = Union({Polygon(p, roof), Box(p, {0, -0.42f}, {0.62f, 0.46f})});
  // The door reaches down to -0.9, just past the wall's bottom at -0.88, so no sliver is left
  // beneath it.
  return Cut(house, Box(p, {0, -0.58f}, {0.17f, 0.32f}));
}

float Speaker(vec2 p) {
  const std::array<vec2, 4> cone = {vec2(-0.42f, 0.26f), vec2(0.02f, 0.64f), vec2(0.02f, -0.64f),
                                    vec2(-0.42f, -0.26f)};
  return Union({Box(p, {-0.6f, 0}, {0.18f, 0.26f}, 0.04f), Polygon(p, cone)});
}

float Sound(vec2 p) {
  // Negative to the right of x = 0.12 and within |y| < 0.9x, which leaves only the arcs facing
  // away from the speaker.
  const float wedge = Intersect(0.12f - p.x, std::abs(p.y) - 0.9f * (p.x - 0.0f));
  const float waves = Intersect(
      Union({Ring(p, {0.02f, 0}, 0.36f, 0.06f), Ring(p, {0.02f, 0}, 0.66f, 0.06f)}), wedge);
  return Union({Speaker(p), waves});
}

float Mute(vec2 p) {
  return Union({Speaker(p), Segment(p, {0.3f, -0.3f}, {0.86f, 0.3f}, 0.08f),
                Segment(p, {0.3f, 0.3f}, {0.86f, -0.3f}, 0.08f)});
}

float Music(vec2 p) {
  const std::array<vec2, 4> beam = {vec2(-0.2f, 0.52f), vec2(0.7f, 0.76f), vec2(0.7f, 0.5f),
                                    vec2(-0.2f, 0.26f)};
  return Union({Circle(p, {-0.42f, -0.56f}, 0.26f), Circle(p, {0.48f, -0.36f}, 0.26f),
                Box(p, {-0.22f, 0.0f}, {0.06f, 0.54f}), Box(p, {0.68f, 0.18f}, {0.06f, 0.56f}),
                Polygon(p, beam)});
}

float Vibrate(vec2 p) {
  const float phone =
      Cut(Box(p, {0, 0}, {0.32f, 0.62f}, 0.1f), Box(p, {0, 0.02f}, {0.2f, 0.46f}, 0.03f));
  // Larger than any distance in a cell, so the first min replaces it.
  float lines = 1e9f;
  for (float side : {-1.0f, 1.0f}) {
    lines = std::min({lines, Segment(p, {side * 0.52f, 0.36f}, {side * 0.52f, -0.36f}, 0.05f),
                      Segment(p, {side * 0.74f, 0.22f}, {side * 0.74f, -0.22f}, 0.05f)});
  }
  return Union({phone, lines});
}

// The small star is evaluated at four times the offset, which shrinks it to a quarter; dividing
// the result by 4 brings the distance back to the icon's units.
float Bomb(vec2 p) {
  return Union({Circle(p, {-0.12f, -0.16f}, 0.66f),
                Box(Rotate(p - vec2(0.3f, 0.33f), -kPi / 4), {0, 0}, {0.2f, 0.12f}, 0.03f),
                Segment(p, {0.38f, 0.44f}, {0.56f, 0.66f}, 0.05f),
                Star((p - vec2(0.68f, 0.78f)) * 4.0f) / 4.0f});
}

float Trophy(vec2 p) {
  const std::array<vec2, 4> cup = {vec2(-0.56f, 0.76f), vec2(0.56f, 0.76f), vec2(0.3f, -0.02f),
                                   vec2(-0.3f, -0.02f)};
  // Only the outer halves of the two rings: the cup hides the rest.
  const float handles = Intersect(
      Union({Ring(p, {-0.5f, 0.44f}, 0.24f, 0.06f), Ring(p, {0.5f, 0.44f}, 0.24f, 0.06f)}),
      0.5f - std::abs(p.x));
  return Union({Polygon(p, cup) - 0.02f, handles, Box(p, {0, -0.24f}, {0.08f, 0.24f}),
                Box(p, {0, -0.66f}, {0.42f, 0.12f}, 0.04f)});
}

float ArrowUp(vec2 p) {
  const std::array<vec2, 3> head = {vec2(0, 0.86f), vec2(-0.66f, 0.12f), vec2(0.66f, 0.12f)};
  return Union({Polygon(p, head), Box(p, {0, -0.36f}, {0.19f, 0.52f}, 0.03f)});
}

}  // namespace

// The names are indexed by the enum's value, so their order must follow it. The index isn't
// checked.
std::string_view IconName(Icon icon) {
  static constexpr std::array<std::string_view, kIconCount> kNames = {
      "Ball", "Star",  "Heart",   "Check", "Cross",   "Coin",   "Lock",
      "Gift", "Gear",  "Play",    "Pause", "Restart", "Home",   "Sound",
      "Mute", "Music", "Vibrate", "Bomb",  "Trophy",  "ArrowUp"};
  return kNames[static_cast<size_t>(icon)];
}

float IconAtlas::Distance(Icon icon, glm::vec2 p) {
  switch (icon) {
    case Icon::Ball:
      return Ball(p);
    case Icon::Star:
      return Star(p);
    case Icon::Heart:
      return Heart(p);
    case Icon::Check:
      return Check(p);
    case Icon::Cross:
      return Cross(p);
    case Icon::Coin:
      return Coin(p);
    case Icon::Lock:
      return Lock(p);
    case Icon::Gift:
      return Gift(p);
    case Icon::Gear:
      return Gear(p);
    case Icon::Play:
      return Play(p);
    case Icon::Pause:
      return Pause(p);
    case Icon::Restart:
      return Restart(p);
    case Icon::Home:
      return Home(p);
    case Icon::Sound:
      return Sound(p);
    case Icon::Mute:
      return Mute(p);
    case Icon::Music:
      return Music(p);
    case Icon::Vibrate:
      return Vibrate(p);
    case Icon::Bomb:
      return Bomb(p);
    case Icon::Trophy:
      return Trophy(p);
    case Icon::ArrowUp:
      return ArrowUp(p);
  }
  // Reached only for a value without a case: one unit outside any shape.
  return 1;
}

IconAtlas::IconAtlas() : _columns(5) {
  // Rounds up, so a partly filled last row still gets its cells: 21 icons in 5 columns would need
  // 5 rows.
  const int rows = (kIconCount + _columns - 1) / _columns;
  auto bitmap = std::make_shared<Bitmap>(_columns * kCellSize, rows * kCellSize, 1);
  const float texelsPerUnit = kCellSize * 0.5f * kFill;
  for (int index = 0; index < kIconCount; ++index) {
    const auto icon = static_cast<Icon>(index);
    const int cellX = (index % _columns) * kCellSize;
    const int cellY = (index / _columns) * kCellSize;
    for (int y = 0; y < kCellSize; ++y) {
      uint8_t* row = bitmap->Row(cellY + y) + cellX;
      for (int x = 0; x < kCellSize; ++x) {
        // Samples at texel centres, with the cell's middle as origin. y is flipped because rows
        // count downwards while the shapes have y up.
        const glm::vec2 p((static_cast<float>(x) + 0.5f - kCellSize * 0.5f) / texelsPerUnit,
                          (kCellSize * 0.5f - static_cast<float>(y) - 0.5f) / texelsPerUnit);
        const float texels = Distance(icon, p) * texelsPerUnit;
        // The outline maps to 0.5, stored as 128; kSpread texels inside gives 1 and kSpread texels
        // outside gives 0. Distances beyond that are clamped.
        const float value = std::clamp(0.5f - texels / (2 * kSpread), 0.0f, 1.0f);
        row[x] = static_cast<uint8_t>(std::lround(value * 255.0f));
      }
    }
  }
  bitmap->ReleaseWhenUploaded();
  _bitmap = std::move(bitmap);
}

// The future may come back empty, when there are no worker threads or one couldn't be started, so
// callers must check valid() before get(). An exception from the constructor is rethrown by get().
std::future<std::unique_ptr<IconAtlas>> IconAtlas::BuildInBackground() {
  // The browser's one thread would wait on itself for the atlas.
  if constexpr (!kWorkerThreads) return {};
  try {
    return std::async(std::launch::async, [] { return std::make_unique<IconAtlas>(); });
  } catch (const std::system_error&) {
    return {};
  }
}

// Returns (u0, v0, u1, v1) with v0 at the cell's top row. Index 7 is column 2 of row 1, so u runs
// from 0.4 to 0.6.
glm::vec4 IconAtlas::UvRect(Icon icon) const {
  const int index = static_cast<int>(icon);
  const auto width = static_cast<float>(_bitmap->Width());
  const auto height = static_cast<float>(_bitmap->Height());
  const float x = static_cast<float>((index % _columns) * kCellSize);
  const float y = static_cast<float>((index / _columns) * kCellSize);
  return {x / width, y / height, (x + kCellSize) / width, (y + kCellSize) / height};
}

}  // namespace hoopcraft::platform
