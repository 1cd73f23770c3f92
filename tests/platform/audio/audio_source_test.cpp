/*
 * Checks how AudioClip makes and stores samples, then how AudioSource plays clips over simulated
 * time. In the fixture a Runner advances the engine's frames, the source moves its position with
 * them, and its commands pass to the mixer, which records them as "sound" events. Tests compare
 * the source's own state with that record, so a change that should be silent is checked by its
 * absence from the list.
 */
#include "platform/audio/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace hoopcraft::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The frame count is given up front, so the length is 22050 / 44100 = 0.5 s without running the
// callback. The first call to Samples runs it and later calls reuse the result.
TEST(AudioClipTest, AMadeClipKnowsItsLengthAtOnceAndMakesItsSamplesOnce) {
  int made = 0;
  AudioClip clip(22050, [&made] {
    ++made;
    return std::vector<float>(22050, 0.5f);
  });
  EXPECT_DOUBLE_EQ(clip.Length(), 0.5);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(clip.Samples().size(), 22050u);
  EXPECT_EQ(clip.Samples()[0], 16384);
  EXPECT_EQ(made, 1);

  // The callback returns 9 samples where 10 were promised; the mismatch shows when the samples are
  // asked for, not when the clip is built.
  AudioClip broken(10, [] { return std::vector<float>(9); });
  EXPECT_THROW(broken.Samples(), std::logic_error);
}

TEST(AudioClipTest, SamplesAreHeldIn16BitsAndWhatLiesBeyondFullScaleIsClipped) {
  const AudioClip clip(std::vector<float>{-1.5f, -1, -0.25f, 0, 0.5f, 1, 1.5f});
  // The scale is 32767 both ways, so -1 becomes -32767 and never -32768. Values are rounded: -0.25
  // × 32767 = -8191.75 gives -8192, and 0.5 gives 16384.
  EXPECT_THAT(clip.Samples(), ElementsAre(-32767, -32767, -8192, 0, 16384, 32767, 32767));
}

// A source on an object of a headless engine with the recording mixer; clips of whole seconds.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The mixer is installed before the source exists. Play on awake is switched off before the
  // first frame, so tests begin with a stopped source and an empty sound record.
  AudioSourceTest() {
    mixer = &engine.SetService(std::make_unique<AudioMixer>(engine.Events()));
    GameObject& object = engine.CreateObject("Speaker");
    source = &object.AddComponent<AudioSource>(&Clip("beep", 1.0));
    source->playOnAwake = false;
    runner.Step();
  }

  // Makes a silent clip: 2.0 seconds become 88200 zero samples. The registry owns it, so the
  // reference outlives the call.
  const AudioClip& Clip(const std::string& name, double seconds) {
    const auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    return engine.Assets().Create<AudioClip>(name, std::vector<float>(frames));
  }
  void Seconds(double seconds) { runner.RunSeconds(seconds); }
  // "action clip" of each sound recorded since the last call.
  std::vector<std::string> Heard() {
    std::vector<std::string> heard;
    for (const Recorder::Event* event : engine.Events().Since(_seen)) {
      if (event->kind != "sound") continue;
      heard.push_back((*event->fields)["action"].get<std::string>() + " " +
                      (*event->fields)["clip"].get<std::string>());
    }
    // Moves past events of other kinds as well, so the next call starts at what is recorded after
    // this one.
    _seen = engine.Events().LastSeq();
    return heard;
  }
  // Needs at least one recorded sound, since back() on an empty list is undefined.
  const nlohmann::json& LastSound() { return *engine.Events().OfKind("sound").back()->fields; }

  Engine engine;
  Runner runner{engine};
  AudioMixer* mixer = nullptr;
  AudioSource* source = nullptr;

 private:
  uint64_t _seen = 0;
};

TEST_F(AudioSourceTest, AClipPlaysInUnscaledTimeAndStopsByItselfAtItsEnd) {
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_EQ(LastSound(), (nlohmann::json{{"action", "play"},
                                         {"source", "Speaker"},
                                         {"clip", "beep"},
                                         {"from", 0.0},
                                         {"loop", false},
                                         {"volume", 0.5}}));
  // A time scale of 0 freezes scaled time, yet the position must still advance.
  engine.Time().SetTimeScale(0);
  Seconds(0.5);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5, 1e-6);
  // 0.5 + 0.5 s reaches the clip's full second, which ends the play and puts the position back to
  // 0.
  Seconds(0.5);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  EXPECT_THAT(Heard(), ElementsAre("play beep")) << "an end by itself is no command";
  source->Stop();
  EXPECT_THAT(Heard(), IsEmpty()) << "stopping an ended clip stops nothing";
}

TEST_F(AudioSourceTest, ALoopWrapsAndGoesOnUntilStopped) {
  source->SetLoop(true);
  source->Play();
  // Two whole turns of the one-second clip are dropped from 2.25 s, leaving 0.25.
  Seconds(2.25);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25, 1e-3);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0);
  EXPECT_THAT(Heard(), ElementsAre("play beep", "stop beep"));
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesFromIt) {
  source->Play();
  Seconds(0.25);
  source->Pause();
  Seconds(1);
  EXPECT_TRUE(source->IsPaused());
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.25, 1e-6);
  // From a pause, Play is recorded as "resume" and keeps the position; the second of the two
  // pauses below records nothing.
  source->Play();
  EXPECT_FALSE(source->IsPaused());
  Seconds(0.5);
  EXPECT_NEAR(source->Time(), 0.75, 1e-6);
  source->Pause();
  source->Pause();
  EXPECT_THAT(Heard(), ElementsAre("play beep", "pause beep", "resume beep", "pause beep"));
}

TEST_F(AudioSourceTest, PlayWhileSoundingRestartsFromTheStart) {
  // Moving a stopped source records no seek; the new position shows up in the next play's "from".
  source->SetTime(0.5);
  source->Play();
  EXPECT_EQ(LastSound()["from"], 0.5) << "a position set while stopped is where play starts";
  Seconds(0.25);
  // A restart is a second "play" from 0 with no "stop" between them.
  source->Play();
  EXPECT_EQ(LastSound()["from"], 0.0);
  EXPECT_NEAR(source->Time(), 0, 1e-9);
  EXPECT_THAT(Heard(), ElementsAre("play beep", "play beep"));
}

TEST_F(AudioSourceTest, PositionsAreKeptWithinTheClip) {
  // Without a loop a position is clamped to the one-second clip, so -1 gives 0 and 3 gives 1; with
  // a loop it wraps, so 2.5 gives 0.5.
  const struct {
    double set;
    bool loop;
    double expected;
  } cases[] = {{-1, false, 0}, {0.25, false, 0.25}, {3, false, 1}, {2.5, true, 0.5}};
  for (const auto& each : cases) {
    source->Stop();
    // Set before the position, because the loop flag decides between clamping and wrapping.
    source->SetLoop(each.loop);
    source->SetTime(each.set);
    EXPECT_NEAR(source->Time(), each.expected, 1e-9) << each.set << (each.loop ? " looped" : "");
  }
}

TEST_F(AudioSourceTest, SeeksAndVolumeChangesOfASoundingClipAreHeardAndRecorded) {
  source->SetVolume(0.2f);
  source->Play();
  source->SetVolume(0.7f);
  EXPECT_EQ(LastSound()["value"], 0.7) << "recorded as the decimal it was set to";
  source->SetTime(0.5);
  EXPECT_EQ(LastSound()["to"], 0.5);
  Seconds(0.25);
  EXPECT_NEAR(source->Time(), 0.75, 1e-6);
  source->Stop();
  // Neither of these two changes is recorded, as the source is stopped; the second is clamped from
  // 3 to 1.
  source->SetVolume(0.3f);
  source->SetVolume(3);
  EXPECT_EQ(source->Volume(), 1.0f);
  EXPECT_THAT(Heard(), ElementsAre("play beep", "volume beep", "seek beep", "stop beep"))
      << "a stopped source's volume shows in its next play";
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndNoClipPlaysNothing) {
  source->Play();
  // Changing the clip stops the sounding one under its old name and does not start the new one.
  source->SetClip(&Clip("boop", 2.0));
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  source->SetClip(nullptr);
  // With no clip, Play and Pause leave no record and the source stays silent.
  source->Play();
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_THAT(Heard(), ElementsAre("play beep", "stop beep", "play boop", "stop boop"));
}

TEST_F(AudioSourceTest, ASourceStopsWhenItsObjectGoesAndPlaysOnAwakeWhenItComesBack) {
  source->SetLoop(true);
  source->Play();
  // Deactivating the owner stops the looping voice and records it; with playOnAwake set,
  // reactivating starts a new play.
  source->Owner().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->playOnAwake = true;
  source->Owner().SetActive(true);
  EXPECT_TRUE(source->IsPlaying());

  GameObject& copy = engine.Instantiate(source->Owner());
  auto* copied = copy.GetComponent<AudioSource>();
  EXPECT_EQ(copied->Clip(), source->Clip());
  EXPECT_TRUE(copied->Loop());
  EXPECT_TRUE(copied->IsPlaying()) << "a copy that comes alive awake plays its own voice";
  EXPECT_EQ(mixer->OpenVoiceCount(), 2u);

  // Destroys the original along with its voice, recording the last "stop", while the copy's voice
  // stays open. `source` must not be used after this.
  engine.DestroyNow(source->Owner());
  EXPECT_EQ(mixer->OpenVoiceCount(), 1u);
  EXPECT_THAT(Heard(),
              ElementsAre("play beep", "stop beep", "play beep", "play beep", "stop beep"));
}

TEST_F(AudioSourceTest, GroupVolumesAreRecordedWhenTheyChange) {
  source->SetGroup(AudioGroup::Music);
  source->Play();
  mixer->SetGroupVolume(AudioGroup::Music, 0.25f);
  mixer->SetGroupVolume(AudioGroup::Music, 0.25f);
  // 2 is clamped to 1, the volume this group already has, so it records no mix event either.
  mixer->SetGroupVolume(AudioGroup::Effects, 2);
  const auto mixes = engine.Events().OfKind("mix");
  ASSERT_EQ(mixes.size(), 1u) << "setting a group to the volume it has changes nothing";
  EXPECT_EQ(*mixes[0]->fields,
            (nlohmann::json{{"group", "music"}, {"value", 0.25}, {"previous", 1.0}}));
  EXPECT_EQ(mixer->GroupVolume(AudioGroup::Effects), 1.0f);
  EXPECT_EQ(LastSound()["volume"], 1.0) << "a source's own volume is recorded as it is";
}

// No mixer service is installed here, so the source must keep its own position: it still reaches
// 0.5 s while no sound event appears.
TEST(AudioSourceWithoutMixerTest, KeepsItsStateAndIsHeardNowhere) {
  Engine engine;
  const auto& clip = engine.Assets().Create<AudioClip>("beep", std::vector<float>(44100));
  auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>(&clip);
  source.playOnAwake = false;
  source.Play();
  Runner(engine).RunSeconds(0.5);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.5, 1e-6);
  EXPECT_THAT(engine.Events().OfKind("sound"), IsEmpty());
}

}  // namespace
}  // namespace hoopcraft::platform
