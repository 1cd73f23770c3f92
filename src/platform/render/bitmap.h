#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hoopcraft::platform {

// An 8-bit image in memory, rows from the top: one channel (glyph coverage, icon distance) or
// four (RGBA: screenshots). Textures made from it are uploaded again when Version() changes.
class Bitmap {
 public:
  Bitmap(int width, int height, int channels)
      : _width(width),
        _height(height),
        _channels(channels),
        _pixels(static_cast<size_t>(width) * height * channels, 0) {}

  int Width() const { return _width; }
  int Height() const { return _height; }
  int Channels() const { return _channels; }
  const std::vector<uint8_t>& Pixels() const { return _pixels; }
  std::vector<uint8_t>& Pixels() { return _pixels; }
  uint8_t* Row(int y) { return _pixels.data() + static_cast<size_t>(y) * _width * _channels; }
  const uint8_t* Row(int y) const {
    return _pixels.data() + static_cast<size_t>(y) * _width * _channels;
  }
  uint8_t At(int x, int y, int channel = 0) const { return Row(y)[x * _channels + channel]; }

  uint64_t Version() const { return _version; }
  // Call after changing the pixels of a bitmap that may already be on the GPU.
  void MarkChanged() { ++_version; }

 private:
  int _width;
  int _height;
  int _channels;
  std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
};

}  // namespace hoopcraft::platform
