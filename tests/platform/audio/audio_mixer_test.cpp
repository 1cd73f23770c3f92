/*
 * Checks that AudioMixer, used here with no sound device, turns its commands into events on the
 * Recorder it was given. The tests issue commands, then read the events back by kind and compare
 * their fields.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/shared/asset_registry.h"

namespace hoopcraft::platform {
namespace {

TEST(AudioMixerTest, EverySetOfTheMasterVolumeIsClampedAndRecorded) {
  Recorder recorder;
  AudioMixer mixer(recorder);
  EXPECT_EQ(mixer.MasterVolume(), 1.0f);
  mixer.SetMasterVolume(0.0f);
  // Setting the volume it already has is recorded too, which is why three events are expected and
  // the second has a `previous` of 0.
  mixer.SetMasterVolume(0.0f);
  mixer.SetMasterVolume(3.0f);
  EXPECT_EQ(mixer.MasterVolume(), 1.0f);
  const auto events = recorder.OfKind("volume");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ((*events[0]->fields)["value"], 0.0);
  EXPECT_EQ((*events[0]->fields)["previous"], 1.0);
  EXPECT_EQ((*events[1]->fields)["previous"], 0.0);
  EXPECT_EQ((*events[2]->fields)["value"], 1.0);
}

TEST(AudioMixerTest, ASoundsRecordKeepsItsSourceAndClipAfterTheVoiceCloses) {
  Recorder recorder;
  AssetRegistry assets;
  const auto& clip = assets.Create<AudioClip>("beep", std::vector<float>(4410, 0.0f));
  AudioMixer mixer(recorder);
  const AudioMixer::VoiceId voice = mixer.OpenVoice("Game/Court/Hoop/Rim/Speaker");
  // The volume 2 is clamped to 1 in the record, while the start position is kept as given,
  // although 4410 samples last just 0.1 s.
  mixer.Start(voice, clip, 0.5, true, 2.0f);
  // Recorded as the decimal 0.45; the float merely widened to double would not compare equal to
  // it.
  mixer.SetVolume(voice, 0.45f);
  mixer.Seek(voice, 0.25);
  mixer.Stop(voice);
  // Closing a voice that is already stopped adds no event of its own.
  mixer.CloseVoice(voice);

  std::vector<nlohmann::json> sounds;
  for (const Recorder::Event* event : recorder.OfKind("sound")) sounds.push_back(*event->fields);
  const nlohmann::json heard = {{"source", "Game/Court/Hoop/Rim/Speaker"}, {"clip", "beep"}};
  auto with = [&heard](nlohmann::json fields) {
    fields.update(heard);
    return fields;
  };
  EXPECT_EQ(sounds, (std::vector<nlohmann::json>{
                        with({{"action", "play"}, {"from", 0.5}, {"loop", true}, {"volume", 1.0}}),
                        with({{"action", "volume"}, {"value", 0.45}}),
                        with({{"action", "seek"}, {"to", 0.25}}),
                        with({{"action", "stop"}}),
                    }));
}

}  // namespace
}  // namespace hoopcraft::platform
