#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hoopcraft::platform {

// An 8-bit image in memory, rows from the top: one channel (glyph coverage, icon distance) or
// four (RGBA: screenshots). Textures made from it are uploaded again when Version() changes.
//
// An image that only the GPU reads (an atlas of glyphs or icons, made once) can be told to let
// its pixels go once a renderer has uploaded them: the texture holds them from then on, and a
// copy in memory beside it would be megabytes for nothing. Without a renderer that uploads
// (headless), the pixels stay.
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

  // Its pixels are let go at the first upload; it must not change after that.
  void ReleaseWhenUploaded() { _releaseWhenUploaded = true; }
  // What a renderer calls once it has the pixels on the GPU.
  void Uploaded() const {
    if (_releaseWhenUploaded) std::vector<uint8_t>().swap(_pixels);
  }
  // Whether the pixels were let go, after which no renderer can upload them again.
  bool Released() const { return _releaseWhenUploaded && _pixels.empty(); }

 private:
  int _width;
  int _height;
  int _channels;
  // Mutable only so that an upload can let a GPU-only image's pixels go.
  mutable std::vector<uint8_t> _pixels;
  uint64_t _version = 1;
  bool _releaseWhenUploaded = false;
};

}  // namespace hoopcraft::platform
