/*
 * Tracks playback by the clock rather than by asking the device: while playing, the position is
 * _position plus the time since _startedAt. A natural end is therefore noticed only when someone
 * looks; CurrentState works it out without changing anything, and Settle writes it down before a
 * command acts on the state. The mixer voice is opened on first need and closed on destruction.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {

// The playback state, mixer and voice are left at their defaults: sharing the voice id would let
// one copy close the other's voice.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other),
      playOnAwake(other.playOnAwake),
      _clip(other._clip),
      _volume(other._volume),
      _loop(other._loop),
      _group(other._group) {}

AudioSource::~AudioSource() {
  // A source destroyed without ever being loaded gets no OnDestroy; the mixer outlives every
  // scene object.
  if (_mixer) _mixer->CloseVoice(_voice);
}

void AudioSource::SetClip(const AudioClip* clip) {
  if (clip == _clip) return;
  // Must come before the swap, because Stop settles the state by the old clip's length.
  Stop();
  _clip = clip;
}

void AudioSource::SetVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == _volume) return;
  _volume = volume;
  // Without this a clip that has already ended would still count as playing and its voice would be
  // sent the volume.
  Settle();
  if (_state != State::Stopped && Mixer()) _mixer->SetVolume(_voice, volume);
}

void AudioSource::SetGroup(AudioGroup group) {
  _group = group;
  // Does not open a voice just for this; Mixer() passes the group on when it opens one.
  if (_mixer) _mixer->SetVoiceGroup(_voice, group);
}

double AudioSource::Now() const {
  return Owner().GetEngine().Time().UnscaledTime();
}

double AudioSource::Within(double seconds, bool loop) const {
  const double length = _clip ? _clip->Length() : 0;
  // No clip, an empty one or a NaN gives 0, which also keeps fmod from dividing by zero. In a
  // 2-second clip, 5 becomes 1 when looped and 2 when not.
  if (length <= 0 || std::isnan(seconds)) return 0;
  seconds = std::max(seconds, 0.0);
  return loop ? std::fmod(seconds, length) : std::min(seconds, length);
}

AudioSource::State AudioSource::CurrentState() const {
  if (_state != State::Playing) return _state;
  const double length = _clip ? _clip->Length() : 0;
  if (length <= 0) return State::Stopped;
  // A 3-second clip started from 1 at time 10 ends at time 12.
  if (!_playingLoop && _position + (Now() - _startedAt) >= length) return State::Stopped;
  return State::Playing;
}

void AudioSource::Settle() {
  if (_state == State::Playing && CurrentState() == State::Stopped) {
    _state = State::Stopped;
    _position = 0;
  }
}

double AudioSource::Time() const {
  switch (CurrentState()) {
    case State::Stopped:
      // An end not yet settled reads as 0, as it will after Settle; a source really stopped may
      // hold a position given by SetTime.
      return _state == State::Playing ? 0 : _position;
    case State::Paused:
      return _position;
    case State::Playing:
      return Within(_position + (Now() - _startedAt), _playingLoop);
  }
  return 0;
}

void AudioSource::SetTime(double seconds) {
  Settle();
  // A sounding clip goes by the looping it started with, not by a later SetLoop.
  const double to = Within(seconds, _state == State::Playing ? _playingLoop : _loop);
  _position = to;
  // The position is kept for the next Play, and the mixer hears nothing of it.
  if (_state == State::Stopped) return;
  if (_state == State::Playing) _startedAt = Now();
  if (Mixer()) _mixer->Seek(_voice, to);
}

AudioMixer* AudioSource::Mixer() {
  // With no mixer installed, the lookup is repeated at each call, so one installed later is picked
  // up.
  if (!_mixer) {
    _mixer = GetEngine().Service<AudioMixer>();
    if (_mixer) {
      _voice = _mixer->OpenVoice(Owner().Path());
      _mixer->SetVoiceGroup(_voice, _group);
    }
  }
  return _mixer;
}

void AudioSource::StartVoice(double from) {
  _playingLoop = _loop;
  _position = Within(from, _loop);
  _startedAt = Now();
  _state = State::Playing;
  if (Mixer()) _mixer->Start(_voice, *_clip, _position, _loop, _volume);
}

void AudioSource::Play() {
  if (!_clip) return;
  Settle();
  switch (_state) {
    case State::Paused:
      _state = State::Playing;
      // The clock starts again from here, so the time spent paused does not count.
      _startedAt = Now();
      if (Mixer()) _mixer->Resume(_voice);
      break;
    case State::Playing:
      StartVoice(0);
      break;
    case State::Stopped:
      StartVoice(_position);
      break;
  }
}

void AudioSource::Pause() {
  Settle();
  if (_state != State::Playing) return;
  // Read while still playing: once the state is Paused, Time() would just return the old
  // _position.
  _position = Time();
  _state = State::Paused;
  if (Mixer()) _mixer->Pause(_voice);
}

void AudioSource::Stop() {
  Settle();
  if (_state != State::Stopped && Mixer()) _mixer->Stop(_voice);
  _state = State::Stopped;
  _position = 0;
}

bool AudioSource::IsPlaying() const {
  return CurrentState() == State::Playing;
}

bool AudioSource::IsPaused() const {
  return _state == State::Paused;
}

void AudioSource::OnActivate() {
  if (playOnAwake) Play();
}

void AudioSource::OnDeactivate() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
  if (_mixer) _mixer->CloseVoice(_voice);
  // Keeps the destructor from closing the voice a second time.
  _mixer = nullptr;
}

}  // namespace hoopcraft::platform
