#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_mixer.h"

struct Mix_Chunk;

namespace hoopcraft::platform {

class AssetRegistry;

// The audio backend of the windowed game: SDL_mixer, one mixer channel per voice, the master
// volume through Mix_MasterVolume. The device takes the clips' own samples as they are; a clip
// in another format is converted the first time it plays (or beforehand, by PrepareClips). A
// clip started part-way plays from there, and a loop started part-way comes back to the clip's
// own start.
//
// The driver is SDL's choice ($SDL_AUDIODRIVER when set). With no usable sound device the
// mixer opens on SDL's "dummy" driver, which plays into nothing, and says so in one log line;
// the game runs on exactly as with sound. Only one mixer can be open in a process at a time.
class SdlAudioMixer : public AudioMixer {
 public:
  struct DeviceFormat {
    std::string driver;
    int frequency = 0;
    int channels = 0;
    // Samples in the machine's byte order: 16-bit signed integers as asked for, else what the
    // driver took instead (32-bit floats).
    int bitsPerSample = 16;
    bool floatSamples = false;
  };

  // The SDL_mixer backend; only when not even the dummy driver opens (logged) the recording
  // mixer.
  static std::unique_ptr<AudioMixer> Open(Recorder& recorder, Logger& log);
  ~SdlAudioMixer() override;
  SdlAudioMixer(const SdlAudioMixer&) = delete;
  SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

  const DeviceFormat& Device() const { return _device; }
  // Sample frames the device has mixed since it opened.
  uint64_t MixedFrames() const { return _mixedFrames.load(std::memory_order_relaxed); }
  // Makes and converts every audio clip of the registry ahead of its first play, so that it
  // finds the clip ready: on a worker thread, or, where there are none (kWorkerThreads), one
  // clip per call of PrepareNextClip. The registry must outlive the mixer.
  void PrepareClips(const AssetRegistry& assets);
  // Prepares the next clip PrepareClips left to the main loop; false once none is left.
  bool PrepareNextClip();

 protected:
  void ApplyMasterVolume(float volume) override;
  void DeviceClose(VoiceId voice) override;
  void DeviceStart(VoiceId voice, const AudioClip& clip, double from, bool loop,
                   float volume) override;
  void DevicePause(VoiceId voice) override;
  void DeviceResume(VoiceId voice) override;
  void DeviceStop(VoiceId voice) override;
  void DeviceVolume(VoiceId voice, float volume) override;
  void DeviceSeek(VoiceId voice, double to, bool paused) override;

 private:
  // A clip in the device's format: its own samples, or a converted copy.
  struct DeviceClip {
    std::span<const uint8_t> bytes;
    std::vector<uint8_t> copy;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    int index = -1;
    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1;
    // Plays a clip from part-way: a view into the clip's bytes, or (for a loop) its own
    // rotated copy.
    Mix_Chunk* partial = nullptr;
    std::vector<uint8_t> rotated;
  };

  SdlAudioMixer(Recorder& recorder, DeviceFormat device);
  static void CountMixed(void* mixer, uint8_t* stream, int length);

  DeviceClip& Converted(const AudioClip& clip);
  std::unique_ptr<DeviceClip> Convert(const AudioClip& clip) const;
  Channel& ChannelOf(VoiceId voice);
  void Halt(Channel& channel);
  void StopPreparing();

  DeviceFormat _device;
  size_t _frameBytes;
  std::atomic<uint64_t> _mixedFrames{0};
  std::mutex _clipsLock;
  std::map<const AudioClip*, std::unique_ptr<DeviceClip>> _clips;
  std::map<VoiceId, Channel> _channels;
  std::vector<int> _freeChannels;
  int _allocatedChannels = 0;
  std::vector<const AudioClip*> _unprepared;  // without worker threads, last first
  std::thread _preparer;
  std::atomic<bool> _stopPreparing{false};
};

}  // namespace hoopcraft::platform
