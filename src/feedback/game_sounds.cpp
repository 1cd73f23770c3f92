/*
 * Pairs each sound's asset name with the function that writes its score, and registers clips
 * rendered from those scores. Create walks the table and hands each row to CreateClip, so a sound
 * missing from All is neither found nor created.
 */
#include "feedback/game_sounds.h"

#include <string>

#include "feedback/ambiences.h"
#include "feedback/music_track.h"
#include "feedback/sound_effects.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/synthesizer.h"

namespace hoopcraft {

// Built once and kept, so pointers from Find stay valid. The rows hold functions, not scores:
// listing a sound composes nothing.
const std::vector<GameSounds::Sound>& GameSounds::All() {
  static const std::vector<Sound> sounds = {
      {Throw, SoundEffects::Throw},
      {GroundBounce, SoundEffects::GroundBounce},
      {BackboardKnock, SoundEffects::BackboardKnock},
      {RimClang, SoundEffects::RimClang},
      {NetSwish, SoundEffects::NetSwish},
      {CoinChime, SoundEffects::CoinChime},
      {ButtonClick, SoundEffects::ButtonClick},
      {LevelFailed, SoundEffects::LevelFailed},
      {DailyGiftFanfare, SoundEffects::DailyGiftFanfare},
      {DefenderJump, SoundEffects::DefenderJump},
      {HoopHit, SoundEffects::HoopHit},
      {Music, MusicTrack::Score},
      {TownCourtAmbience, Ambiences::TownCourt},
      {BeachAmbience, Ambiences::Beach},
  };
  return sounds;
}

const GameSounds::Sound* GameSounds::Find(std::string_view name) {
  for (const Sound& sound : All()) {
    if (sound.name == name) return &sound;
  }
  return nullptr;
}

// The score is composed here just to learn its length, and again when the clip is rendered. The
// function must therefore return the same score every time, or length and samples would disagree.
void GameSounds::CreateClip(platform::AssetRegistry& assets, const Sound& sound) {
  const platform::SynthScore score = sound.score();
  // Every clip at the rate the sound device plays, so that it plays the clip's own samples.
  constexpr int kRate = platform::AudioClip::kSampleRate;
  assets.Create<platform::AudioClip>(
      std::string(sound.name), platform::Synthesizer::FrameCount(score, kRate),
      [make = sound.score] { return platform::Synthesizer::Render(make(), kRate); });
}

void GameSounds::Create(platform::AssetRegistry& assets) {
  for (const Sound& sound : All()) CreateClip(assets, sound);
}

}  // namespace hoopcraft
