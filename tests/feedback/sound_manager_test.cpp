/*
 * Plays a recorded game world and checks which sounds SoundManager starts, stops, pauses and
 * resumes. Tests raise event channels or set shared variables, then read the engine's event log
 * through Heard, which moves a cursor past what it returns, so each call covers what happened
 * since the last one. Sounds reads the same log without moving that cursor. Start must come before
 * a test's own events, because it loads the world and throws away the start-up sounds.
 */
#include "feedback/sound_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "feedback/sound_fixture.h"
#include "platform/audio/audio_source.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SoundManagerTest : public ::testing::Test {
 protected:
  void Start() {
    // Loading already records the music and the ambience; the Heard below discards them so that a
    // test's first Heard starts from its own events.
    world.LoadAndStart();
    world.Heard();
  }
  SoundManager& Manager() { return *SoundManager::Instance(); }
  // Players are looked up by clip, so two infos sharing a clip share a player. The lookup uses
  // `at`, which throws on an unknown clip instead of adding an empty entry.
  platform::AudioSource& PlayerOf(const AudioInfo& info) {
    return *Manager().Pool()->Pool().at(info.clip);
  }

  testing::SoundWorld world;
};

TEST_F(SoundManagerTest, StartsTheMusicAndTheCourtsAmbienceOnItsOwnObject) {
  // Called directly instead of through Start, which would swallow the two start-up sounds checked
  // next.
  world.LoadAndStart();
  EXPECT_THAT(world.Heard(), ElementsAre("play musicTrack", "play townCourtAmbience"));
  ASSERT_NE(SoundManager::Instance(), nullptr);
  EXPECT_EQ(Manager().Owner().Path(), "Sound");
  EXPECT_TRUE(PlayerOf(Manager().gamePlay).Loop());
  EXPECT_EQ(PlayerOf(Manager().gamePlay).Group(), platform::AudioGroup::Music);
  EXPECT_EQ(PlayerOf(Manager().defaultModeAmbient).Group(), platform::AudioGroup::Music);
  EXPECT_EQ(world.Store().LoadString(DataKeys::SelectedCourtName, ""), "default");
}

TEST_F(SoundManagerTest, EachEventPlaysItsSound) {
  Start();
  // The cases share one world and run in this order, so the game state left by one is where the
  // next begins: GameOver, for instance, is followed by Init and then by the won game. An empty
  // list means the event must stay silent.
  const struct {
    const char* event;
    std::function<void(testing::SoundWorld&)> raise;
    std::vector<std::string> heard;
  } cases[] = {
      {"a throw", [](auto& w) { w.RaiseBall("onShoot"); }, {"play throwWhoosh"}},
      {"the ground", [](auto& w) { w.RaiseBall("onBallHitToTheGround"); }, {"play groundBounce"}},
      {"the backboard",
       [](auto& w) { w.RaiseBall("onBallHitToTheBackboard"); },
       {"play backboardKnock"}},
      {"the rim", [](auto& w) { w.RaiseBall("onBallHitToTheRim"); }, {"play rimClang"}},
      {"a basket", [](auto& w) { w.RaiseBall("onScoredTheShot"); }, {"play rimClang"}},
      {"a basket, late", [](auto& w) { w.RaiseBall("onLateScoredTheShot"); }, {"play netSwish"}},
      {"a coin", [](auto& w) { w.RaiseBall("onBallHitToTheCoin"); }, {"play coinChime"}},
      {"the daily gift",
       [](auto& w) {
         // `w` is a generic lambda's parameter, so its type is dependent and the member template
         // needs the `template` keyword to parse.
         w.engine.Assets()
             .template Get<platform::EventChannel<int32_t>>("onDailyGiftCollected")
             .Raise(25);
       },
       {"play dailyGiftFanfare"}},
      {"next level", [](auto& w) { w.Raise("onNextLevelButtonClicked"); }, {"play buttonClick"}},
      {"a miss", [](auto& w) { w.RaiseBall("onMissedTheShot"); }, {}},
      {"an obstacle", [](auto& w) { w.RaiseBall("onBallHitToTheXBlocker"); }, {}},
      {"a bomb", [](auto& w) { w.RaiseBall("onBallHitToTheBomb"); }, {}},
      {"play starts", [](auto& w) { w.State().SetValue(GameState::GameStarted); }, {}},
      {"the level lost",
       [](auto& w) { w.State().SetValue(GameState::GameOver); },
       {"play levelFailedPhrase"}},
      {"a new level", [](auto& w) { w.State().SetValue(GameState::Init); }, {}},
      {"the level won",
       [](auto& w) {
         // The win is reached from a running game, since the case before left the state at Init.
         // Starting adds no sound, so the one clip expected belongs to GameComplete.
         w.State().SetValue(GameState::GameStarted);
         w.State().SetValue(GameState::GameComplete);
       },
       // The court's confetti cheers; the sound manager adds nothing.
       {"play confettiCheer"}},
  };
  for (const auto& each : cases) {
    // Every clip before has ended: what is heard is only this event's sound.
    world.runner.RunSeconds(2.5);
    // The clips are given time to end first because raising an event whose clip still plays would
    // also record a "stop" and break the exact comparison.
    each.raise(world);
    EXPECT_EQ(world.Heard(), each.heard) << each.event;
  }
}

// A basket comes as two events: the first rings the rim, the late one swishes the net. No frame
// passes between them, and both players must be running at once, which works because each clip has
// its own player.
TEST_F(SoundManagerTest, ABasketRingsTheRimAndSwishesTheNetTogether) {
  Start();
  world.RaiseBall("onScoredTheShot");
  world.RaiseBall("onLateScoredTheShot");
  EXPECT_TRUE(PlayerOf(Manager().ballHitToTheRim).IsPlaying());
  EXPECT_TRUE(PlayerOf(Manager().ballHitToTheNet).IsPlaying());
}

TEST_F(SoundManagerTest, AClipAlreadyPlayingRestartsInsteadOfOverlapping) {
  Start();
  world.RaiseBall("onShoot");
  // Counted after the first throw, so a player for this clip is already in the number and any
  // growth would come from the second throw.
  const size_t players = Manager().Pool()->Pool().size();
  // Six frames take the player off its starting point; without them a Time of 0 would not prove a
  // restart.
  world.runner.Step(6);
  world.RaiseBall("onShoot");
  EXPECT_THAT(world.Heard(),
              ElementsAre("play throwWhoosh", "stop throwWhoosh", "play throwWhoosh"));
  EXPECT_EQ(PlayerOf(Manager().shoot).Time(), 0);
  EXPECT_EQ(Manager().Pool()->Pool().size(), players) << "one player per clip";
}

TEST_F(SoundManagerTest, ARandomStartFallsWithinItsLimit) {
  Start();
  Manager().shoot.randomMaxTime = 0.3f;
  std::vector<double> starts;
  for (int i = 0; i < 8; ++i) {
    // No frame passes between throws, so from the second pass on the clip is still playing and a
    // "stop" is recorded ahead of the "play". The filter below therefore keeps just the plays.
    world.RaiseBall("onShoot");
    for (const auto& sound : world.Sounds()) {
      if (sound["action"] == "play") starts.push_back(sound["from"]);
    }
    // Sounds leaves the cursor where it is; this moves it on, so the next pass does not collect
    // the same play again. Eight throws then give exactly eight starts.
    world.Heard();
  }
  ASSERT_EQ(starts.size(), 8u);
  for (double start : starts) EXPECT_TRUE(start >= 0 && start <= 0.3) << start;
  EXPECT_NE(starts.front(), starts.back()) << "each start is drawn anew";
  // A limit of 0 switches the random start off: the clip begins at 0.0. The last recorded sound is
  // the play, as the stop comes before it.
  Manager().shoot.randomMaxTime = 0;
  world.RaiseBall("onShoot");
  EXPECT_EQ(world.Sounds().back()["from"], 0.0);
}

TEST_F(SoundManagerTest, ASecondManagerFromAReloadedSceneRemovesItselfAndTheMusicPlaysOn) {
  Start();
  SoundManager* live = SoundManager::Instance();
  world.RaiseBall("onShoot");
  world.Heard();
  world.engine.ReloadActiveScene();
  // The second gives the reloaded scene time to settle and the throw's clip time to end, so the
  // throw raised later records a play with no stop before it.
  world.runner.RunSeconds(1);
  EXPECT_EQ(SoundManager::Instance(), live);
  EXPECT_THAT(world.Heard(), IsEmpty()) << "no second music, no restart";
  EXPECT_TRUE(PlayerOf(live->gamePlay).IsPlaying());
  int managers = 0;
  for (const auto& root : world.engine.Roots()) {
    // Destroyed objects can still be listed among the roots, so they are skipped; counting them
    // would report a manager that has already removed itself.
    if (!root->IsDestroyed() && root->GetComponent<SoundManager>()) ++managers;
  }
  EXPECT_EQ(managers, 1);
  // Had the removed manager kept listening, this one throw would be answered twice and more than a
  // single play would be recorded.
  world.RaiseBall("onShoot");
  EXPECT_THAT(world.Heard(), ElementsAre("play throwWhoosh"))
      << "the live manager still hears the game once";
}

TEST_F(SoundManagerTest, TheMusicSwitchPausesAndResumesTheTrackAndLeavesTheAmbienceAlone) {
  Start();
  auto& music = world.Var<bool>("isGameMusicEnabled");
  music.SetValue(false);
  // If the track ran on while switched off, these 30 frames would add half a second. The time
  // checked below is a single frame, so the pause really held the position.
  world.runner.Step(30);
  EXPECT_TRUE(PlayerOf(Manager().gamePlay).IsPaused());
  EXPECT_TRUE(PlayerOf(Manager().defaultModeAmbient).IsPlaying());
  music.SetValue(true);
  EXPECT_THAT(world.Heard(), ElementsAre("pause musicTrack", "resume musicTrack"));
  EXPECT_NEAR(PlayerOf(Manager().gamePlay).Time(), 1.0 / 60, 1e-6)
      << "it goes on from where it paused";
}

TEST_F(SoundManagerTest, MusicSwitchedOnAfterAStartWithoutItStartsAsStartUpDoes) {
  // The settings go into the store before loading, because start-up reads them. The saved court
  // name disagrees with zone 2, the beach; the ambience heard at the end is the beach's, so the
  // current court decides.
  world.Store().SaveBool(DataKeys::GameMusicEnabled, false);
  world.Store().SaveString(DataKeys::SelectedCourtName, "default");
  world.Int("currentZone").SetValue(2);
  world.Store().SaveInt(DataKeys::CurrentZone, 2);
  world.LoadAndStart();
  EXPECT_THAT(world.Heard(), IsEmpty()) << "neither the track nor the ambience";
  // Leaves the beach and returns, so the court does change twice with the music off, and ends
  // where it began.
  world.Int("currentZone").SetValue(3);
  world.Int("currentZone").SetValue(2);
  EXPECT_THAT(world.Heard(), IsEmpty()) << "a court change starts no ambience";
  // Setting false first makes the following true a real change, whatever the variable held before.
  world.Var<bool>("isGameMusicEnabled").SetValue(false);
  world.Var<bool>("isGameMusicEnabled").SetValue(true);
  EXPECT_THAT(world.Heard(), ElementsAre("play musicTrack", "play beachAmbience"));
  EXPECT_TRUE(PlayerOf(Manager().gamePlay).Loop()) << "with the track's own looping";
  EXPECT_EQ(PlayerOf(Manager().gamePlay).Volume(), Manager().gamePlay.volume);
}

TEST_F(SoundManagerTest, TheAmbienceFollowsTheCourtAndTheNextStartBeginsWithIt) {
  Start();
  // Zones count from 1, so zone 2 is courts[1], the one the fixture marks as a beach. The old
  // ambience stops before the new one plays.
  world.Int("currentZone").SetValue(2);
  EXPECT_THAT(world.Heard(), ElementsAre("stop townCourtAmbience", "play beachAmbience"));
  // The choice is saved under the court's sound name, which is what a later start finds in the
  // store.
  EXPECT_EQ(world.Store().LoadString(DataKeys::SelectedCourtName, ""), "beach");
  world.Int("currentZone").SetValue(3);
  EXPECT_THAT(world.Heard(), ElementsAre("stop beachAmbience", "play townCourtAmbience"));
}

TEST_F(SoundManagerTest, BeachInAnyLetterCaseIsTheBeach) {
  Start();
  for (const char* name : {"BEACH", "Beach", "beach"}) {
    Manager().ChangeCourtMusic(name);
    EXPECT_TRUE(PlayerOf(Manager().beachModeAmbient).IsPlaying()) << name;
    EXPECT_FALSE(PlayerOf(Manager().defaultModeAmbient).IsPlaying()) << name;
    // A name other than "beach" selects the default ambience. Going back to it in each pass means
    // the next spelling has to cause a switch of its own.
    Manager().ChangeCourtMusic("Downtown");
    EXPECT_TRUE(PlayerOf(Manager().defaultModeAmbient).IsPlaying());
  }
}

TEST_F(SoundManagerTest, AnInfoWithoutAClipPlaysAndStopsNothing) {
  Start();
  Manager().PlaySound({});
  Manager().StopSound({});
  EXPECT_THAT(world.Heard(), IsEmpty());
}

}  // namespace
}  // namespace hoopcraft
