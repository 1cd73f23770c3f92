/*
 * Encodes a bitmap as PNG straight into a file through stb_image_write. The encoder passes its
 * output to WriteChunk, which finds the file through the Sink and notes errors there.
 */
#include "platform/render/png_writer.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace hoopcraft::platform {
namespace {

// The encoder's callback returns nothing, so a failed write is remembered here until the encoder
// is done.
struct Sink {
  std::FILE* file;
  bool failed = false;
};

void WriteChunk(void* context, void* data, int size) {
  auto* sink = static_cast<Sink*>(context);
  if (std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size)) {
    sink->failed = true;
  }
}

}  // namespace

std::string PngWriter::Write(const std::string& path, const Bitmap& image) {
  // Checked before opening, since "wb" would already have emptied an existing file.
  if (image.Width() <= 0 || image.Height() <= 0) return "cannot write '" + path + "': empty image";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) return "cannot write '" + path + "': " + std::strerror(errno);
  Sink sink{file.get()};
  const int ok =
      stbi_write_png_to_func(&WriteChunk, &sink, image.Width(), image.Height(), image.Channels(),
                             image.Pixels().data(), image.Width() * image.Channels());
  // Flushing pushes out what stdio still buffers, so an error that shows only then also counts as
  // failure.
  if (!ok || sink.failed || std::fflush(file.get()) != 0) {
    return "cannot write '" + path +
           "': " + (sink.failed ? std::strerror(errno) : "encoding failed");
  }
  return {};
}

}  // namespace hoopcraft::platform
