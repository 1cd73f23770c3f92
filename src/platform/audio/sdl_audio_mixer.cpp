/*
 * Plays voices on SDL_mixer channels, using raw chunks that point at sample bytes held elsewhere.
 * Open settles the device first, since its format decides whether a clip's samples can be used
 * directly or need a converted copy. Those results are cached by clip address and shared between
 * playback and the preparing thread, so the cache is locked. A voice gets its channel at its first
 * start and keeps it through stops and seeks until it is closed. Teardown runs from the users of
 * the data to the data: worker, callback, channels, chunks, device.
 */
#include "platform/audio/sdl_audio_mixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/build_flags.h"
#include "platform/audio/audio_clip.h"
#include "platform/shared/asset_registry.h"

namespace hoopcraft::platform {
namespace {

// The device is opened in the clips' own format, mono 16-bit at their rate, so that it plays
// their samples where they lie rather than a converted copy of each (the copies were more
// memory than the samples themselves); SDL converts the mix to what the sound card takes.
// The game's sounds are mono: a stereo device would only play each sample twice.
constexpr int kFrequency = AudioClip::kSampleRate;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 1;
// 1024 frames: 23 ms of latency, the usual choice for effects that follow a tap.
constexpr int kChunkFrames = 1024;
constexpr int kChannelsAtOnce = 16;

// SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64; values outside 0…1 are clamped first.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Opens SDL's audio and SDL_mixer's device on whatever driver SDL picks; empty on success,
// else why not.
std::string OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  // The final 0 allows no change of format: SDL converts behind the scenes instead of opening with
  // another one.
  if (Mix_OpenAudioDevice(kFrequency, kFormat, kChannels, kChunkFrames, nullptr, 0) != 0) {
    // The message is copied before the shutdown, which could overwrite it. Shutting down also lets
    // a second attempt choose its driver anew; with audio still initialised, another init would
    // just raise a count.
    std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason;
  }
  return {};
}

}  // namespace

std::unique_ptr<AudioMixer> SdlAudioMixer::Open(Recorder& recorder, Logger& log) {
  const std::string reason = OpenDevice();
  if (!reason.empty()) {
    log.Info("no sound device ({}): the game plays on silently, on SDL's dummy audio driver",
             reason);
    // Override priority makes the hint win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const std::string again = OpenDevice();
    // The hint is read when audio starts: the next start picks its driver afresh.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!again.empty()) {
      log.Warning("SDL's dummy audio driver did not open either ({}): sounds are only recorded",
                  again);
      return std::make_unique<AudioMixer>(recorder);
    }
  }
  DeviceFormat device;
  Uint16 format = 0;
  Mix_QuerySpec(&device.frequency, &format, &device.channels);
  device.bitsPerSample = SDL_AUDIO_BITSIZE(format);
  device.floatSamples = SDL_AUDIO_ISFLOAT(format);
  device.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  if (reason.empty()) {
    log.Info("sound on SDL's {} audio driver: {} Hz, {} channels", device.driver, device.frequency,
             device.channels);
  }
  // The constructor is private, which rules out make_unique here.
  return std::unique_ptr<AudioMixer>(new SdlAudioMixer(recorder, device));
}

SdlAudioMixer::SdlAudioMixer(Recorder& recorder, DeviceFormat device)
    : AudioMixer(recorder),
      _device(std::move(device)),
      _frameBytes(static_cast<size_t>(_device.channels * _device.bitsPerSample / 8)) {
  _allocatedChannels = Mix_AllocateChannels(kChannelsAtOnce);
  // SDL_mixer calls this on its audio thread with the bare pointer, so the destructor has to
  // unregister it while the object is still whole.
  Mix_SetPostMix(&SdlAudioMixer::CountMixed, this);
}

SdlAudioMixer::~SdlAudioMixer() {
  // The worker writes to the clip cache, so it is joined before the chunks there are freed.
  StopPreparing();
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [voice, channel] : _channels) {
    if (channel.partial) Mix_FreeChunk(channel.partial);
  }
  for (auto& [clip, converted] : _clips) {
    // Chunks made from raw memory do not own their bytes: this frees the chunk alone, and the
    // samples go with their clip or copy.
    if (converted->chunk) Mix_FreeChunk(converted->chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioMixer::CountMixed(void* mixer, uint8_t* /*stream*/, int length) {
  auto& self = *static_cast<SdlAudioMixer*>(mixer);
  // A length of 2048 bytes in mono 16-bit is 1024 frames. Relaxed order is enough, as the counter
  // guards no other data.
  self._mixedFrames.fetch_add(static_cast<uint64_t>(length) / self._frameBytes,
                              std::memory_order_relaxed);
}

void SdlAudioMixer::PrepareClips(const AssetRegistry& assets) {
  // A worker from an earlier call is joined first: assigning over a joinable std::thread would end
  // the program.
  StopPreparing();
  std::vector<const AudioClip*> clips;
  for (const auto& [name, asset] : assets.All()) {
    if (const auto* clip = dynamic_cast<const AudioClip*>(asset.get())) clips.push_back(clip);
  }
  if constexpr (!kWorkerThreads) {
    // Stored in reverse so that PrepareNextClip can pop from the back and still follow the
    // registry's order.
    _unprepared.assign(clips.rbegin(), clips.rend());
    return;
  }
  _stopPreparing = false;
  _preparer = std::thread([this, clips = std::move(clips)] {
    for (const AudioClip* clip : clips) {
      // Checked between clips, so stopping waits for a conversion already under way.
      if (_stopPreparing) return;
      Converted(*clip);
    }
  });
}

bool SdlAudioMixer::PrepareNextClip() {
  if (_unprepared.empty()) return false;
  Converted(*_unprepared.back());
  _unprepared.pop_back();
  return !_unprepared.empty();
}

void SdlAudioMixer::StopPreparing() {
  _stopPreparing = true;
  if (_preparer.joinable()) _preparer.join();
}

std::unique_ptr<SdlAudioMixer::DeviceClip> SdlAudioMixer::Convert(const AudioClip& clip) const {
  const std::vector<int16_t>& samples = clip.Samples();
  auto converted = std::make_unique<DeviceClip>();
  const SDL_AudioFormat format = _device.floatSamples ? AUDIO_F32SYS : AUDIO_S16SYS;
  const size_t bytes = samples.size() * sizeof(int16_t);
  // On a full match the span points straight into the clip's samples, which must then stay in
  // place for as long as the entry is used.
  if (clip.SampleRate() == _device.frequency && _device.channels == 1 && format == kFormat) {
    converted->bytes = {reinterpret_cast<const uint8_t*>(samples.data()), bytes};
    return converted;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(kFormat, 1, clip.SampleRate(), format,
                         static_cast<Uint8>(_device.channels), _device.frequency);
  // Without a stream the entry stays empty, and DeviceStart plays nothing for it.
  if (!stream) return converted;
  SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(bytes));
  // Flushing releases the tail the resampler holds back for more input; without it the clip's end
  // would be missing from the count below.
  SDL_AudioStreamFlush(stream);
  converted->copy.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
  const int got =
      SDL_AudioStreamGet(stream, converted->copy.data(), static_cast<int>(converted->copy.size()));
  // A failed read (−1) becomes zero bytes, and a broken last frame is cut: with 4-byte frames,
  // 4403 bytes become 4400. The span is taken after this resize, once the copy has its final size.
  converted->copy.resize(static_cast<size_t>(std::max(got, 0)) / _frameBytes * _frameBytes);
  converted->bytes = converted->copy;
  SDL_FreeAudioStream(stream);
  return converted;
}

// The reference outlives the lock because the map holds pointers: adding other clips does not move
// this one.
SdlAudioMixer::DeviceClip& SdlAudioMixer::Converted(const AudioClip& clip) {
  {
    const std::lock_guard lock(_clipsLock);
    if (const auto found = _clips.find(&clip); found != _clips.end()) return *found->second;
  }
  // Made outside the lock: the worker may be converting another clip meanwhile. If both made
  // this one, the first kept wins.
  std::unique_ptr<DeviceClip> made = Convert(clip);
  const std::lock_guard lock(_clipsLock);
  return *_clips.try_emplace(&clip, std::move(made)).first->second;
}

SdlAudioMixer::Channel& SdlAudioMixer::ChannelOf(VoiceId voice) {
  Channel& channel = _channels[voice];
  if (channel.index >= 0) return channel;
  if (_freeChannels.empty()) {
    const int grown = Mix_AllocateChannels(_allocatedChannels + kChannelsAtOnce);
    // Pushed from the highest down, so the lowest is handed out first: growing from 32 to 48 adds
    // 47 to 32, and 32 goes next.
    for (int i = grown - 1; i >= _allocatedChannels; --i) _freeChannels.push_back(i);
    _allocatedChannels = grown;
  }
  channel.index = _freeChannels.back();
  _freeChannels.pop_back();
  return channel;
}

// Silences the channel before freeing what it was playing. The index is kept, so the voice can
// start again on the same channel.
void SdlAudioMixer::Halt(Channel& channel) {
  if (channel.index < 0) return;
  Mix_HaltChannel(channel.index);
  if (channel.partial) Mix_FreeChunk(channel.partial);
  channel.partial = nullptr;
  channel.rotated.clear();
}

void SdlAudioMixer::DeviceStart(VoiceId voice, const AudioClip& clip, double from, bool loop,
                                float volume) {
  Channel& channel = ChannelOf(voice);
  Halt(channel);
  // Remembered even if nothing can be played, since DeviceSeek restarts the voice from these
  // fields.
  channel.clip = &clip;
  channel.loop = loop;
  channel.volume = volume;
  DeviceClip& converted = Converted(clip);
  if (converted.bytes.empty()) return;
  // SDL_mixer takes the bytes as writable but only reads them.
  auto* bytes = const_cast<uint8_t*>(converted.bytes.data());
  // The whole-clip chunk is made once and shared by the voices that play this clip from its start.
  if (!converted.chunk) {
    converted.chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(converted.bytes.size()));
  }
  // The bytes are not empty here, so frames - 1 cannot wrap. A start past the end lands on the
  // last frame; 0.5 s at 44100 Hz is frame 22050, or byte 44100 in mono 16-bit.
  const size_t frames = converted.bytes.size() / _frameBytes;
  const auto startFrame =
      std::min(frames - 1, static_cast<size_t>(std::max(0.0, from) * _device.frequency));
  const size_t offset = startFrame * _frameBytes;
  Mix_Chunk* chunk = converted.chunk;
  if (offset > 0 && !loop) {
    chunk = channel.partial =
        Mix_QuickLoad_RAW(bytes + offset, static_cast<Uint32>(converted.bytes.size() - offset));
  } else if (offset > 0) {
    // SDL_mixer repeats a chunk from its beginning, so a loop needs its frames turned round: ABCD
    // started at C becomes CDAB, and repeating that runs through D into A.
    channel.rotated.resize(converted.bytes.size());
    const auto middle = converted.bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    std::rotate_copy(converted.bytes.begin(), middle, converted.bytes.end(),
                     channel.rotated.begin());
    chunk = channel.partial =
        Mix_QuickLoad_RAW(channel.rotated.data(), static_cast<Uint32>(channel.rotated.size()));
  }
  // Set before playing, so the first mixed samples already have the right level.
  Mix_Volume(channel.index, MixVolume(volume));
  Mix_PlayChannel(channel.index, chunk, loop ? -1 : 0);
}

void SdlAudioMixer::DevicePause(VoiceId voice) {
  if (const auto found = _channels.find(voice); found != _channels.end()) {
    Mix_Pause(found->second.index);
  }
}

void SdlAudioMixer::DeviceResume(VoiceId voice) {
  if (const auto found = _channels.find(voice); found != _channels.end()) {
    Mix_Resume(found->second.index);
  }
}

void SdlAudioMixer::DeviceStop(VoiceId voice) {
  if (const auto found = _channels.find(voice); found != _channels.end()) Halt(found->second);
}

void SdlAudioMixer::DeviceVolume(VoiceId voice, float volume) {
  if (const auto found = _channels.find(voice); found != _channels.end()) {
    found->second.volume = volume;
    Mix_Volume(found->second.index, MixVolume(volume));
  }
}

void SdlAudioMixer::DeviceSeek(VoiceId voice, double to, bool paused) {
  const auto found = _channels.find(voice);
  if (found == _channels.end() || !found->second.clip) return;
  Channel& channel = found->second;
  // Saved first because DeviceStart overwrites the channel's volume, with 0 for a paused voice;
  // the real one is put back below, ready for the resume.
  const float volume = channel.volume;
  // Started silent and held at once, so that a paused voice does not blip.
  DeviceStart(voice, *channel.clip, to, channel.loop, paused ? 0.0f : volume);
  if (paused) {
    Mix_Pause(channel.index);
    channel.volume = volume;
    Mix_Volume(channel.index, MixVolume(volume));
  }
}

void SdlAudioMixer::DeviceClose(VoiceId voice) {
  const auto found = _channels.find(voice);
  if (found == _channels.end()) return;
  Halt(found->second);
  // The index returns to the free list for a later voice, after Halt has silenced it.
  if (found->second.index >= 0) _freeChannels.push_back(found->second.index);
  _channels.erase(found);
}

void SdlAudioMixer::ApplyMasterVolume(float volume) {
  // Kept apart from the channels' own volumes, which stay as set.
  Mix_MasterVolume(MixVolume(volume));
}

}  // namespace hoopcraft::platform
