#pragma once

#include <string>

#include "app/level_analyser.h"
#include "platform/render/bitmap.h"

namespace hoopcraft {

// The analysis as a picture: win rate (0 at the bottom, 100% at the top, a faint line every
// 10%) against the levels in play order (each a dot, a faint upright line between courts), one
// line per skill in kColours' order, and the flags' bounds (20% and 99%) as dashed red lines.
class WinRatePlot {
 public:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 480;

  static platform::Bitmap Draw(const LevelAnalyser::Result& result);
  // Empty on success, else what went wrong, naming the file.
  static std::string Write(const std::string& path, const LevelAnalyser::Result& result);
};

}  // namespace hoopcraft
