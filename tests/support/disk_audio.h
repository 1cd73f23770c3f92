#pragma once

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sdl_audio_mixer.h"
#include "support/temp_dir.h"

namespace hoopcraft::testing {

// SDL's "disk" audio driver for the length of a test: a mixer opened meanwhile writes its
// mixed output, in real time, to a file that the test reads back (headerless samples,
// interleaved, in the format the mixer reports: 32-bit floats or signed 16-bit integers).
class DiskAudio {
 public:
  DiskAudio() : _file(_dir.Path() / "mixed.raw") {
    Set("SDL_AUDIODRIVER", "disk", _oldDriver);
    Set("SDL_DISKAUDIOFILE", _file.c_str(), _oldFile);
  }
  ~DiskAudio() {
    Restore("SDL_AUDIODRIVER", _oldDriver);
    Restore("SDL_DISKAUDIOFILE", _oldFile);
  }
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;

  // Bytes written so far: a mark in the output for what the test does next.
  size_t Written() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(_file, error);
    return error ? 0 : static_cast<size_t>(size);
  }

  // The level (root mean square, 0…1) of the output from `skip` seconds after `mark` for
  // `seconds`, once the driver has written it (waiting up to 10 s of wall time); -1 if it never
  // does. The skip leaves room for the buffer in flight when the mark was taken.
  double Level(size_t mark, double skip, double seconds,
               const platform::SdlAudioMixer::DeviceFormat& device) const {
    const size_t sampleBytes = device.floatSamples ? sizeof(float) : sizeof(int16_t);
    const size_t frameBytes = sampleBytes * static_cast<size_t>(device.channels);
    const size_t from = mark + static_cast<size_t>(skip * device.frequency) * frameBytes;
    const size_t length = static_cast<size_t>(seconds * device.frequency) * frameBytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Written() < from + length) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(_file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    return device.floatSamples ? RootMeanSquare<float>(in, length, 1.0)
                               : RootMeanSquare<int16_t>(in, length, 32768.0);
  }

 private:
  template <typename Sample>
  static double RootMeanSquare(std::ifstream& in, size_t length, double fullScale) {
    std::vector<Sample> samples(length / sizeof(Sample));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(length));
    double sum = 0;
    for (Sample sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size())) / fullScale;
  }
  static void Set(const char* name, const char* value, std::optional<std::string>& old) {
    if (const char* was = std::getenv(name)) old = was;
    ::setenv(name, value, 1);
  }
  static void Restore(const char* name, const std::optional<std::string>& old) {
    if (old) {
      ::setenv(name, old->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }

  TempDir _dir;
  std::filesystem::path _file;
  std::optional<std::string> _oldDriver;
  std::optional<std::string> _oldFile;
};

}  // namespace hoopcraft::testing
