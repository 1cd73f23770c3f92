/*
 * Keeps the state of each open voice and turns commands on it into a record and then a device
 * call. A command looks its voice up by id, updates the state, records, and calls the hook last,
 * so the record comes out the same whichever backend is listening. Unknown ids are ignored, and
 * pause, resume, stop, volume and seek also do nothing on a voice without a clip. Opening, closing
 * and regrouping a voice leave no record.
 */
#include "platform/audio/audio_mixer.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/text/shortest_decimal.h"

namespace hoopcraft::platform {

std::string_view AudioGroupName(AudioGroup group) {
  return group == AudioGroup::Music ? "music" : "effects";
}

void AudioMixer::SetMasterVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  const float previous = std::exchange(_masterVolume, volume);
  _recorder.Record("volume",
                   {{"value", ShortestDecimal(volume)}, {"previous", ShortestDecimal(previous)}});
  // The master volume goes to the device by itself and is not part of Heard, so a backend must
  // apply it on top of the voice volumes.
  ApplyMasterVolume(volume);
}

float AudioMixer::GroupVolume(AudioGroup group) const {
  return _groupVolumes[static_cast<size_t>(group)];
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  const float previous = std::exchange(_groupVolumes[static_cast<size_t>(group)], volume);
  // Unlike the master volume, an unchanged group volume is neither recorded nor sent on.
  if (volume == previous) return;
  _recorder.Record("mix", {{"group", AudioGroupName(group)},
                           {"value", ShortestDecimal(volume)},
                           {"previous", ShortestDecimal(previous)}});
  for (const auto& [id, voice] : _voices) {
    // Voices without a clip are skipped; Start works out their volume afresh from the group's new
    // one.
    if (voice.group == group && voice.clip) DeviceVolume(id, Heard(voice));
  }
}

float AudioMixer::Heard(const Voice& voice) const {
  // A voice at 0.8 in a group at 0.5 is heard at 0.4.
  return voice.volume * GroupVolume(voice.group);
}

void AudioMixer::SetVoiceGroup(VoiceId id, AudioGroup group) {
  Voice* voice = Find(id);
  if (!voice || voice->group == group) return;
  voice->group = group;
  if (voice->clip) DeviceVolume(id, Heard(*voice));
}

AudioMixer::VoiceId AudioMixer::OpenVoice(std::string source) {
  // Ids count up from 1, so 0, which a source holds before it opens a voice, is not the first one
  // handed out.
  const VoiceId id = _nextVoice++;
  _voices.emplace(id, Voice{std::make_shared<const std::string>(std::move(source))});
  return id;
}

void AudioMixer::CloseVoice(VoiceId voice) {
  // A second close of the same id ends here and does not reach the device.
  if (_voices.erase(voice) == 0) return;
  DeviceClose(voice);
}

// Null for an unknown or closed id. The pointer stays good while other voices open and close, as
// map entries do not move, but not past the closing of its own voice.
AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  const auto found = _voices.find(voice);
  return found == _voices.end() ? nullptr : &found->second;
}

// Flat: sounds are recorded during play, and play allocates nothing. A clip lives for the
// whole run, and its name with it.
FlatFields AudioMixer::SoundFields(const Voice& voice, const char* action) {
  FlatFields fields;
  fields.Text("action", action)
      .SharedText("source", voice.source)
      .Text("clip", voice.clip ? std::string_view(voice.clip->Name()) : std::string_view());
  return fields;
}

void AudioMixer::RecordSound(const FlatFields& fields) {
  _recorder.Record("sound", fields);
}

void AudioMixer::Start(VoiceId id, const AudioClip& clip, double from, bool loop, float volume) {
  Voice* voice = Find(id);
  if (!voice) return;
  // Replaces a clip that still plays without recording a "stop" for it.
  voice->clip = &clip;
  voice->paused = false;
  voice->volume = std::clamp(volume, 0.0f, 1.0f);
  FlatFields fields = SoundFields(*voice, "play");
  // The record holds the voice's own volume, while the device below gets it times the group's.
  fields.Number("from", from).Flag("loop", loop).Number("volume", ShortestDecimal(voice->volume));
  RecordSound(fields);
  DeviceStart(id, clip, from, loop, Heard(*voice));
}

void AudioMixer::Pause(VoiceId id) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  voice->paused = true;
  RecordSound(SoundFields(*voice, "pause"));
  DevicePause(id);
}

void AudioMixer::Resume(VoiceId id) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  voice->paused = false;
  RecordSound(SoundFields(*voice, "resume"));
  DeviceResume(id);
}

void AudioMixer::Stop(VoiceId id) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  // Recorded before the clip is cleared, or the record would lose the clip's name.
  RecordSound(SoundFields(*voice, "stop"));
  DeviceStop(id);
  voice->clip = nullptr;
  voice->paused = false;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  voice->volume = std::clamp(volume, 0.0f, 1.0f);
  FlatFields fields = SoundFields(*voice, "volume");
  fields.Number("value", ShortestDecimal(voice->volume));
  RecordSound(fields);
  DeviceVolume(id, Heard(*voice));
}

void AudioMixer::Seek(VoiceId id, double to) {
  Voice* voice = Find(id);
  if (!voice || !voice->clip) return;
  FlatFields fields = SoundFields(*voice, "seek");
  fields.Number("to", to);
  RecordSound(fields);
  // The pause flag goes along so that a device can move a held voice without letting it sound.
  DeviceSeek(id, to, voice->paused);
}

}  // namespace hoopcraft::platform
