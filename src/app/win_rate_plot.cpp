/*
 * Rasterises the analysis into a four-channel bitmap in memory, which Write passes on to the PNG
 * writer. RateY and LevelX turn rates and level indices into pixels, and Canvas draws with them.
 * Draw paints from back to front (grid, court separators, bounds, axes, skills), so what comes
 * later covers what came before. Each level's bySkill must have an entry for every index of
 * result.skills.
 */
#include "app/win_rate_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/render/png_writer.h"

namespace hoopcraft {

namespace {

using Colour = std::array<uint8_t, 3>;

constexpr int kMargin = 40;
constexpr Colour kBackground{255, 255, 255};
constexpr Colour kGrid{225, 225, 225};
constexpr Colour kAxis{90, 90, 90};
constexpr Colour kBound{220, 60, 60};
// One per skill, then round again.
constexpr std::array<Colour, 6> kColours{{{31, 119, 180},
                                          {255, 127, 14},
                                          {44, 160, 44},
                                          {148, 103, 189},
                                          {140, 86, 75},
                                          {23, 190, 207}}};

class Canvas {
 public:
  Canvas() : _bitmap(WinRatePlot::kWidth, WinRatePlot::kHeight, 4) {
    for (int y = 0; y < _bitmap.Height(); ++y) {
      for (int x = 0; x < _bitmap.Width(); ++x) Set(x, y, kBackground);
    }
  }

  // Points outside the bitmap are dropped, which lets Thick and Dot spill over an edge without
  // checks of their own.
  void Set(int x, int y, const Colour& colour) {
    if (x < 0 || y < 0 || x >= _bitmap.Width() || y >= _bitmap.Height()) return;
    uint8_t* pixel = _bitmap.Row(y) + static_cast<size_t>(x) * 4;
    pixel[0] = colour[0];
    pixel[1] = colour[1];
    pixel[2] = colour[2];
    pixel[3] = 255;
  }

  // Bresenham's line in any direction, with both ends drawn. A dash of 6 draws steps 0 to 5 and
  // skips 6 to 11; 0 means solid and is tested first, as it would otherwise be a divisor.
  void Line(int x0, int y0, int x1, int y1, const Colour& colour, int dash = 0) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // From (0,0) to (4,2), dx is 4, dy is -2 and the error starts at 2; the pixels are (0,0),
    // (1,1), (2,1), (3,2) and (4,2).
    int error = dx + dy;
    for (int step = 0;; ++step) {
      if (dash == 0 || (step / dash) % 2 == 0) Set(x0, y0, colour);
      if (x0 == x1 && y0 == y1) return;
      // Both tests read this one value, taken before the error changes, so a single step can move
      // in x and y together.
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x0 += sx;
      }
      if (twice <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }

  // Shifting the line both up and down and sideways keeps it about three pixels thick whether it
  // runs flat or steep.
  void Thick(int x0, int y0, int x1, int y1, const Colour& colour) {
    for (int offset = -1; offset <= 1; ++offset) {
      Line(x0, y0 + offset, x1, y1 + offset, colour);
      Line(x0 + offset, y0, x1 + offset, y1, colour);
    }
  }

  void Dot(int x, int y, const Colour& colour) {
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) Set(x + dx, y + dy, colour);
    }
  }

  platform::Bitmap& Bitmap() { return _bitmap; }

 private:
  platform::Bitmap _bitmap;
};

// Rows count downwards, so the rate is subtracted from the bottom margin: 0 gives 440, 0.5 gives
// 240 and 1 gives 40.
int RateY(double rate) {
  const int span = WinRatePlot::kHeight - 2 * kMargin;
  return WinRatePlot::kHeight - kMargin - static_cast<int>(std::lround(rate * span));
}

// Five levels land at 40, 260, 480, 700 and 920. A single level goes to the middle, 480, since
// count - 1 would divide by zero.
int LevelX(size_t index, size_t count) {
  const int span = WinRatePlot::kWidth - 2 * kMargin;
  if (count <= 1) return kMargin + span / 2;
  return kMargin + static_cast<int>(std::lround(static_cast<double>(index) * span / (count - 1)));
}

}  // namespace

platform::Bitmap WinRatePlot::Draw(const LevelAnalyser::Result& result) {
  Canvas canvas;
  const int left = kMargin;
  const int right = kWidth - kMargin;
  for (int tenth = 0; tenth <= 10; ++tenth) {
    canvas.Line(left, RateY(tenth / 10.0), right, RateY(tenth / 10.0), kGrid);
  }
  const size_t count = result.levels.size();
  for (size_t i = 1; i < count; ++i) {
    if (result.levels[i].court == result.levels[i - 1].court) continue;
    // The separator stands halfway between the last level of one court and the first of the next.
    const int x = (LevelX(i - 1, count) + LevelX(i, count)) / 2;
    canvas.Line(x, RateY(0), x, RateY(1), kGrid);
  }
  canvas.Line(left, RateY(LevelAnalyser::kTooHard), right, RateY(LevelAnalyser::kTooHard), kBound,
              6);
  canvas.Line(left, RateY(LevelAnalyser::kTooEasy), right, RateY(LevelAnalyser::kTooEasy), kBound,
              6);
  canvas.Line(left, RateY(0), right, RateY(0), kAxis);
  canvas.Line(left, RateY(0), left, RateY(1), kAxis);
  for (size_t skill = 0; skill < result.skills.size(); ++skill) {
    const Colour& colour = kColours[skill % kColours.size()];
    for (size_t i = 0; i < count; ++i) {
      const int x = LevelX(i, count);
      const int y = RateY(result.levels[i].bySkill[skill].WinRate());
      if (i > 0) {
        canvas.Thick(LevelX(i - 1, count), RateY(result.levels[i - 1].bySkill[skill].WinRate()), x,
                     y, colour);
      }
      canvas.Dot(x, y, colour);
    }
  }
  // Bitmap() returns a reference to the canvas's member, so without the move the whole picture
  // would be copied.
  return std::move(canvas.Bitmap());
}

std::string WinRatePlot::Write(const std::string& path, const LevelAnalyser::Result& result) {
  return platform::PngWriter::Write(path, Draw(result));
}

}  // namespace hoopcraft
