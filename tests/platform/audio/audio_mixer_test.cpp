#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace hoopcraft::platform {
namespace {

TEST(AudioMixerTest, EverySetOfTheMasterVolumeIsClampedAndRecorded) {
  Recorder recorder;
  AudioMixer mixer(recorder);
  EXPECT_EQ(mixer.MasterVolume(), 1.0f);
  mixer.SetMasterVolume(0.0f);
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

}  // namespace
}  // namespace hoopcraft::platform
