#pragma once

#include <string>

#include "platform/render/bitmap.h"

namespace hoopcraft::platform {

class PngWriter {
 public:
  // Writes a 1- or 4-channel bitmap (rows from the top) as a PNG. Returns an empty string on
  // success, else what went wrong, naming the file.
  static std::string Write(const std::string& path, const Bitmap& image);
};

}  // namespace hoopcraft::platform
