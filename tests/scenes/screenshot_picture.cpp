/*
 * Loads an image file into a Picture through stb_image, whose implementation is compiled into this
 * source file.
 */
#include "scenes/screenshot_picture.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <memory>

namespace hoopcraft::testing {

Picture ReadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  // The 3 asks for RGB whatever the file holds, hence width * height * 3 bytes below.
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3), &stbi_image_free);
  // A failed load gives null and leaves rgb empty.
  if (data) {
    picture.rgb.assign(data.get(), data.get() + static_cast<size_t>(picture.width) *
                                                    static_cast<size_t>(picture.height) * 3);
  }
  return picture;
}

}  // namespace hoopcraft::testing
