#pragma once

#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

class AudioClip;

// An audio player on a scene object: a clip, its volume and looping, a playback position, and
// play, pause and stop. It sounds through the engine's AudioMixer, on a voice of its own; with
// no mixer installed it keeps its state all the same and is heard nowhere.
//
// - Play starts the clip from the playback position (0 unless set since the last stop), resumes
//   a paused clip where it was, and restarts a sounding clip from its start.
// - A clip that is not looped stops by itself at its end, and its position goes back to 0.
// - Position is measured in unscaled game time: sound goes on while the game is paused.
// - Looping is read when the clip starts; a change takes effect from the next start.
// - With playOnAwake the clip starts each time the source becomes active; a source that
//   becomes inactive, or is destroyed, stops.
// A copy (Instantiate) has the original's clip and settings and starts stopped.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  bool playOnAwake = true;

  AudioSource() = default;
  explicit AudioSource(const AudioClip* clip) : _clip(clip) {}
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const AudioClip* Clip() const { return _clip; }
  // Stops what was playing when the clip changes.
  void SetClip(const AudioClip* clip);
  float Volume() const { return _volume; }
  // Clamped to 0…1; heard at once.
  void SetVolume(float volume);
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  // The volume setting that it follows; effects unless set.
  AudioGroup Group() const { return _group; }
  void SetGroup(AudioGroup group);

  // Seconds into the clip.
  double Time() const;
  // Kept within the clip (wrapped into it when looping); a sounding or paused clip moves there.
  void SetTime(double seconds);

  // Without a clip these do nothing.
  void Play();
  void Pause();
  void Stop();
  // Sounding now (not paused, not ended).
  bool IsPlaying() const;
  bool IsPaused() const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped, Playing, Paused };

  double Now() const;
  // The position `seconds` of the clip, wrapped or held within it.
  double Within(double seconds, bool loop) const;
  // Notices the natural end of a clip that is not looped.
  void Settle();
  State CurrentState() const;
  void StartVoice(double from);
  AudioMixer* Mixer();

  const AudioClip* _clip = nullptr;
  float _volume = 1;
  bool _loop = false;
  AudioGroup _group = AudioGroup::Effects;

  State _state = State::Stopped;
  bool _playingLoop = false;
  // Stopped or paused: the position. Playing: the position at _startedAt.
  double _position = 0;
  double _startedAt = 0;

  AudioMixer* _mixer = nullptr;
  AudioMixer::VoiceId _voice = 0;
};

}  // namespace hoopcraft::platform
