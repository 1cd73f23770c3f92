// What the game's sound costs: the time to make every clip on one core (the windowed game
// makes them on a worker thread at start-up, before the first frame needs them), and
// SDL_mixer's cost per frame of sound with the music, the ambience and eight effects playing.
#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "feedback/game_sounds.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sdl_audio_mixer.h"
#include "platform/audio/synthesizer.h"

namespace {

using Clock = std::chrono::steady_clock;
using hoopcraft::GameSounds;
using hoopcraft::platform::AudioClip;
using hoopcraft::platform::AudioSource;
using hoopcraft::platform::SdlAudioMixer;
using hoopcraft::platform::Synthesizer;

constexpr double kFrameSeconds = 1.0 / 60;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The best of a few runs of each clip: the machine is shared and a run can be interrupted.
void ReportClipTimes() {
  constexpr int kRuns = 5;
  double total = 0;
  double seconds = 0;
  fmt::print("Making every clip (best of {} runs, one core):\n", kRuns);
  for (const GameSounds::Sound& sound : GameSounds::All()) {
    double best = 1e9;
    const hoopcraft::platform::SynthScore score = sound.score();
    for (int run = 0; run < kRuns; ++run) {
      const auto start = Clock::now();
      Synthesizer::Render(sound.score());
      best = std::min(best, Milliseconds(Clock::now() - start));
    }
    const double length = score.length;
    fmt::print("  {:<20} {:6.2f} s of sound at {} Hz in {:7.2f} ms\n", sound.name, length,
               score.sampleRate, best);
    total += best;
    seconds += length;
  }
  fmt::print("  all {} clips: {:.1f} s of sound in {:.1f} ms (budget 150 ms)\n",
             GameSounds::All().size(), seconds, total);
}

// How long SDL's audio thread takes for each 1/60 s of sound: on the disk driver writing to
// /dev/null with no delay, the thread mixes as fast as it can, so the wall time per mixed
// second is the mixing cost (SDL_mixer's callback, and a write that costs next to nothing).
double MixingMicrosecondsPerFrame(const SdlAudioMixer& mixer, double seconds) {
  const uint64_t before = mixer.MixedFrames();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double mixed = static_cast<double>(mixer.MixedFrames() - before) / mixer.Device().frequency;
  return wall / mixed * kFrameSeconds * 1e6;
}

void ReportMixerCost() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  hoopcraft::platform::Engine engine;
  engine.Log().SetStderrEnabled(false);
  auto device = SdlAudioMixer::Open(engine.Events(), engine.Log());
  auto* mixer = dynamic_cast<SdlAudioMixer*>(device.get());
  if (!mixer) {
    fmt::print("SDL's disk audio driver did not open: no mixer figures\n");
    return;
  }
  engine.SetService<hoopcraft::platform::AudioMixer>(std::move(device));
  GameSounds::Create(engine.Assets());
  // Made and converted beforehand, as the windowed game does.
  for (const GameSounds::Sound& sound : GameSounds::All()) {
    engine.Assets().Get<AudioClip>(sound.name).Samples();
  }
  const double idle = MixingMicrosecondsPerFrame(*mixer, 1.0);

  // The music, the ambience and eight effects, every one looped so that all ten sound at once.
  const std::vector<std::string_view> playing = {
      GameSounds::Music,        GameSounds::TownCourtAmbience, GameSounds::Throw,
      GameSounds::GroundBounce, GameSounds::BackboardKnock,    GameSounds::RimClang,
      GameSounds::NetSwish,     GameSounds::CoinChime,         GameSounds::DefenderJump,
      GameSounds::HoopHit};
  for (std::string_view name : playing) {
    auto& source = engine.CreateObject(std::string(name))
                       .AddComponent<AudioSource>(&engine.Assets().Get<AudioClip>(name));
    source.playOnAwake = false;
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
  }
  const double busy = MixingMicrosecondsPerFrame(*mixer, 2.0);
  fmt::print("Mixing on SDL_mixer ({} Hz, {} channels), per 1/60 s frame of sound:\n",
             mixer->Device().frequency, mixer->Device().channels);
  fmt::print("  nothing playing:                 {:7.1f} us ({:.2f}% of the 16.7 ms frame)\n", idle,
             idle / (kFrameSeconds * 1e6) * 100);
  fmt::print("  music, ambience and 8 effects:   {:7.1f} us ({:.2f}% of the 16.7 ms frame)\n", busy,
             busy / (kFrameSeconds * 1e6) * 100);
  fmt::print("  ten voices against silence:      {:.1f}x\n", busy / idle);
}

}  // namespace

int main() {
  ReportClipTimes();
  ReportMixerCost();
  return 0;
}
