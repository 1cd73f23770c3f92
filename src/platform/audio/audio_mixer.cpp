#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/audio/audio_clip.h"

namespace hoopcraft::platform {

void AudioMixer::SetMasterVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  const float previous = std::exchange(_masterVolume, volume);
  _recorder.Record("volume", {{"value", volume}, {"previous", previous}});
  ApplyMasterVolume(volume);
}

AudioMixer::VoiceId AudioMixer::OpenVoice(std::string source) {
  const VoiceId id = _nextVoice++;
  _voices.emplace(id, Voice{std::move(source)});
  return id;
}

void AudioMixer::CloseVoice(VoiceId voice) {
  if (_voices.erase(voice) == 0) return;
  DeviceClose(voice);
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  const auto found = _voices.find(voice);
  return found == _voices.end() ? nullptr : &found->second;
}

void AudioMixer::RecordSound(const Voice& voice, const char* action, nlohmann::json fields) {
  fields["action"] = action;
  fields["source"] = voice.source;
  fields["clip"] = voice.clip ? voice.clip->Name() : std::string();
  _recorder.Record("sound", fields);
}

void AudioMixer::Start(VoiceId id, const AudioClip& clip, double from, bool loop, float volume) {
  Voice* voice = Find(id);
  if (!voice) return;
  voice->clip = &clip;
  voice->paused = false;
  volume = std::clamp(volume, 0.0f, 1.0f);
  RecordSound(*voice, "play", {{"from", from}, {"loop", loop}, {"volume", volume}});
  DeviceStart(id, clip, from, loop, volume);
}

void AudioMixer::Pause(VoiceId id) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  voice->paused = true;
  RecordSound(*voice, "pause", nlohmann::json::object());
  DevicePause(id);
}

void AudioMixer::Resume(VoiceId id) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  voice->paused = false;
  RecordSound(*voice, "resume", nlohmann::json::object());
  DeviceResume(id);
}

void AudioMixer::Stop(VoiceId id) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  RecordSound(*voice, "stop", nlohmann::json::object());
  DeviceStop(id);
  voice->clip = nullptr;
  voice->paused = false;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  RecordSound(*voice, "volume", {{"value", volume}});
  DeviceVolume(id, volume);
}

void AudioMixer::Seek(VoiceId id, double to) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  RecordSound(*voice, "seek", {{"to", to}});
  DeviceSeek(id, to, voice->paused);
}

}  // namespace hoopcraft::platform
