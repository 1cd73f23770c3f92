#include "platform/audio/sdl_audio_mixer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "support/disk_audio.h"

namespace hoopcraft::platform {
namespace {

// Each stretch of the output is read from 0.1 s after the command that shapes it: the buffer
// in flight when the command came (23 ms) has been written by then.
constexpr double kSettle = 0.1;
constexpr double kStretch = 0.15;

// A 440 Hz tone at half scale between `from` and `to` seconds of a clip `length` long, silence
// elsewhere.
std::vector<float> ToneBetween(double from, double to, double length) {
  std::vector<float> samples(static_cast<size_t>(length * AudioClip::kSampleRate), 0.0f);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / AudioClip::kSampleRate;
    if (t >= from && t < to) samples[i] = 0.5f * std::sin(2 * std::numbers::pi * 440 * t);
  }
  return samples;
}

class SdlAudioMixerTest : public ::testing::Test {
 protected:
  SdlAudioMixerTest() {
    engine.Log().SetStderrEnabled(false);
    device = SdlAudioMixer::Open(engine.Events(), engine.Log());
    mixer = dynamic_cast<SdlAudioMixer*>(device.get());
  }

  const AudioClip& Clip(std::vector<float> samples) {
    return engine.Assets().Create<AudioClip>("clip" + std::to_string(++_clips), std::move(samples));
  }
  // The level of the output a little after now.
  double LevelNext(double skip = kSettle) {
    return disk.Level(disk.Written(), skip, kStretch, mixer->Device());
  }

  testing::DiskAudio disk;  // before the mixer: it chooses the driver the mixer opens
  Engine engine;
  std::unique_ptr<AudioMixer> device;
  SdlAudioMixer* mixer = nullptr;

 private:
  int _clips = 0;
};

TEST_F(SdlAudioMixerTest, VoicesSoundPauseResumeAndFollowTheMasterVolume) {
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->Device().driver, "disk");
  const AudioClip& tone = Clip(ToneBetween(0, 1, 1));
  const AudioMixer::VoiceId voice = mixer->OpenVoice("speaker");
  EXPECT_EQ(LevelNext(), 0) << "silence before anything plays";

  mixer->Start(voice, tone, 0, true, 1);
  // A half-scale sine: an RMS of 0.35.
  EXPECT_NEAR(LevelNext(), 0.35, 0.05);
  mixer->SetVolume(voice, 0.5f);
  EXPECT_NEAR(LevelNext(), 0.18, 0.04);
  mixer->SetGroupVolume(AudioGroup::Effects, 0.5f);
  mixer->SetGroupVolume(AudioGroup::Music, 0);
  EXPECT_NEAR(LevelNext(), 0.09, 0.02) << "its group's volume, not the other's";
  mixer->SetVoiceGroup(voice, AudioGroup::Music);
  EXPECT_EQ(LevelNext(), 0);
  mixer->SetVoiceGroup(voice, AudioGroup::Effects);
  mixer->SetGroupVolume(AudioGroup::Effects, 1);
  mixer->Pause(voice);
  EXPECT_EQ(LevelNext(), 0);
  mixer->Resume(voice);
  EXPECT_GT(LevelNext(), 0.1);
  mixer->SetMasterVolume(0);
  EXPECT_EQ(LevelNext(), 0) << "master volume 0 writes silence";
  mixer->SetMasterVolume(1);
  mixer->Stop(voice);
  EXPECT_EQ(LevelNext(), 0);
  EXPECT_GT(mixer->MixedFrames(), 0u);
}

TEST_F(SdlAudioMixerTest, AClipStartedPartWayPlaysFromThereAndALoopComesBackToItsStart) {
  ASSERT_NE(mixer, nullptr);
  const AudioMixer::VoiceId once = mixer->OpenVoice("once");
  mixer->Start(once, Clip(ToneBetween(1, 2, 2)), 1, false, 1);
  EXPECT_GT(LevelNext(), 0.3) << "the silent first second is skipped";
  mixer->Stop(once);

  // A tone for the first 0.3 s of each second; started 0.5 s in, the loop is silent until its
  // start comes round 0.5 s later.
  const AudioMixer::VoiceId looped = mixer->OpenVoice("looped");
  const size_t mark = disk.Written();
  mixer->Start(looped, Clip(ToneBetween(0, 0.3, 1)), 0.5, true, 1);
  const auto& opened = mixer->Device();
  EXPECT_EQ(disk.Level(mark, kSettle, 0.3, opened), 0);
  EXPECT_GT(disk.Level(mark, 0.5 + kSettle, 0.15, opened), 0.3);
  mixer->CloseVoice(looped);
  EXPECT_EQ(LevelNext(), 0) << "a closed voice falls silent";
}

TEST_F(SdlAudioMixerTest, AClipAtAnotherRateThanTheDevicesPlaysForItsOwnLength) {
  ASSERT_NE(mixer, nullptr);
  constexpr int kRate = AudioClip::kSampleRate / 2;
  std::vector<float> samples(static_cast<size_t>(0.6 * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.5f * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / kRate);
  }
  const AudioClip& clip = engine.Assets().Create<AudioClip>("slow", std::move(samples), kRate);
  const AudioMixer::VoiceId voice = mixer->OpenVoice("speaker");
  const size_t mark = disk.Written();
  mixer->Start(voice, clip, 0, false, 1);
  // Taken at the device's rate as it stands, its 0.6 s would be over in 0.3 s.
  EXPECT_NEAR(disk.Level(mark, 0.35, 0.15, mixer->Device()), 0.35, 0.05);
  EXPECT_EQ(disk.Level(mark, 0.75, 0.15, mixer->Device()), 0) << "and over after its 0.6 s";
}

TEST(SdlAudioMixerFallbackTest, WithoutASoundDeviceItPlaysOnTheDummyDriverAndSaysSoOnce) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string kept = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  {
    auto device = SdlAudioMixer::Open(engine.Events(), engine.Log());
    auto* mixer = dynamic_cast<SdlAudioMixer*>(device.get());
    ASSERT_NE(mixer, nullptr) << "a mixer all the same";
    EXPECT_EQ(mixer->Device().driver, "dummy");
    const AudioMixer::VoiceId voice = mixer->OpenVoice("speaker");
    mixer->Start(voice, engine.Assets().Create<AudioClip>("tone", ToneBetween(0, 1, 1)), 0, false,
                 1);
  }
  const auto lines = engine.Events().OfKind("log");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT((*lines[0]->fields)["line"].get<std::string>(),
              ::testing::HasSubstr("no sound device"));
  if (old) {
    ::setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  } else {
    ::unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
}  // namespace hoopcraft::platform
