/*
 * Decodes PNG files into pixels for the rendering tests, and clears away or keeps each screenshot
 * as it is read.
 */
#include "support/screenshot_picture.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace hoopcraft::testing {

Picture ReadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  // Asking for 3 channels makes stb convert the image, so each pixel takes three bytes whatever
  // the file holds; `channels` receives the file's own count and is not used.
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3), &stbi_image_free);
  if (data) {
    picture.rgb.assign(data.get(), data.get() + static_cast<size_t>(picture.width) *
                                                    static_cast<size_t>(picture.height) * 3);
  }
  return picture;
}

Picture ReadScreenshot(const std::string& path, const std::string& name) {
  if (const char* keep = std::getenv("HOOPCRAFT_KEEP_SCREENSHOTS")) {
    const std::string kept = std::string(keep) + "/" + name;
    std::rename(path.c_str(), kept.c_str());
    return ReadPng(kept);
  }
  Picture picture = ReadPng(path);
  std::remove(path.c_str());
  return picture;
}

}  // namespace hoopcraft::testing
