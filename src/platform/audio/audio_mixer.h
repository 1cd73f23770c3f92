#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/log/flat_fields.h"

namespace hoopcraft::platform {

class AudioClip;

// What a sound is part of, for the player's volume settings: the music and the ambience
// under it, or everything else.
enum class AudioGroup { Effects, Music };

std::string_view AudioGroupName(AudioGroup group);

// The audio output: the master volume, a volume per group, and the voices that audio sources
// play through (one voice per source). A voice is heard at its own volume times its group's
// times the master volume. Game code plays sounds through AudioSource and sets only the master
// and group volumes here.
//
// Every command is recorded, so that headless runs, tests and the automation console's
// `events` see what would be heard:
//  - kind "volume" (fields "value", "previous"): each set of the master volume;
//  - kind "mix" (fields "group", "value", "previous"): each change of a group's volume;
//  - kind "sound", field "action" with "source" (the audio source's object path) and "clip":
//      "play"   (and "from" in seconds, "loop", "volume"): a voice starts;
//      "resume" / "pause" / "stop": a voice goes on, holds, or stops;
//      "volume" (and "value"): the volume of a sounding or paused voice changes;
//      "seek"   (and "to"): a sounding or paused voice moves to another position.
// This class itself plays nothing (the recording backend of headless runs); a device backend
// derives from it and overrides the device hooks.
class AudioMixer : public EngineService {
 public:
  using VoiceId = uint32_t;

  explicit AudioMixer(Recorder& recorder) : _recorder(recorder) {}

  float MasterVolume() const { return _masterVolume; }
  // Clamped to 0…1. Setting the value it already has is recorded too, so that a reader of the
  // record sees each time the game applied the setting.
  void SetMasterVolume(float volume);

  float GroupVolume(AudioGroup group) const;
  // Clamped to 0…1; every voice of the group follows at once.
  void SetGroupVolume(AudioGroup group, float volume);

  // The voice protocol of AudioSource: a voice is opened once per source and closed when the
  // source goes; Start plays a clip from a position (seconds) and replaces whatever the voice
  // played; the others act on what the voice plays now.
  VoiceId OpenVoice(std::string source);
  void CloseVoice(VoiceId voice);
  void Start(VoiceId voice, const AudioClip& clip, double from, bool loop, float volume);
  void Pause(VoiceId voice);
  void Resume(VoiceId voice);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  void Seek(VoiceId voice, double to);
  // Voices start in the effects group.
  void SetVoiceGroup(VoiceId voice, AudioGroup group);
  size_t OpenVoiceCount() const { return _voices.size(); }

 protected:
  // Device hooks, called after the command is recorded; the recording mixer plays nothing.
  // Volumes given to them are what the voice is heard at: its own times its group's.
  virtual void ApplyMasterVolume(float /*volume*/) {}
  virtual void DeviceClose(VoiceId /*voice*/) {}
  virtual void DeviceStart(VoiceId /*voice*/, const AudioClip& /*clip*/, double /*from*/,
                           bool /*loop*/, float /*volume*/) {}
  virtual void DevicePause(VoiceId /*voice*/) {}
  virtual void DeviceResume(VoiceId /*voice*/) {}
  virtual void DeviceStop(VoiceId /*voice*/) {}
  virtual void DeviceVolume(VoiceId /*voice*/, float /*volume*/) {}
  // The voice is paused when `paused`; a resume goes on from `to`.
  virtual void DeviceSeek(VoiceId /*voice*/, double /*to*/, bool /*paused*/) {}

 private:
  struct Voice {
    // Shared with the records of its sounds, which outlive it.
    std::shared_ptr<const std::string> source;
    const AudioClip* clip = nullptr;
    bool paused = false;
    float volume = 1;
    AudioGroup group = AudioGroup::Effects;
  };

  Voice* Find(VoiceId voice);
  float Heard(const Voice& voice) const;
  static FlatFields SoundFields(const Voice& voice, const char* action);
  void RecordSound(const FlatFields& fields);

  Recorder& _recorder;
  float _masterVolume = 1.0f;
  float _groupVolumes[2] = {1.0f, 1.0f};
  std::map<VoiceId, Voice> _voices;
  VoiceId _nextVoice = 1;
};

}  // namespace hoopcraft::platform
