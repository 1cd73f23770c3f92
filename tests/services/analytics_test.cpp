/*
 * Plays level 7 in a whole game scene and checks what the analytics services record of it. Tests
 * act through the game state and the shot channels, then read the outcome in two places: the
 * journal file on disk (Progression) and the engine's own event list (RecordedEvents). The
 * constructor puts the store, the services and the saved level in place, and Start loads the scene
 * afterwards, so a test can still change a service in between.
 */
#include "services/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "platform/services/analytics_services.h"
#include "platform/storage/preference_store.h"
#include "scenes/services_builder.h"
#include "support/game_world.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The game scene on one court of ten levels (five baskets, three misses allowed), saved at
// level 7, with the analytics services.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() : world(testing::CourtsOf({10}, {5, false, 3})) {
    world.engine.LocalClock().Set(1'700'000'000);
    world.engine.SetService(
        platform::PreferenceStore::Open(world.dir.Path() / "prefs.db", world.engine.Log()));
    services =
        platform::AnalyticsServices::Install(world.engine, {world.dir.Path(), {}, {}, "test"});
    // Saved before Start loads the scene, which then has to come up with `currentLevel` at 7.
    world.Store().SaveInt(DataKeys::CurrentZoneLevel, 7);
    ServicesBuilder::AddTo(world.scene);
  }

  // A failed ASSERT leaves only this helper; the test that called it runs on with the failure
  // recorded.
  void Start() {
    world.LoadAndStart();
    ASSERT_EQ(world.Int("currentLevel").Value(), 7);
  }
  void Play() { world.State().SetValue(GameState::GameStarted); }

  // The progression events as the journal wrote them: status, strings, score.
  std::vector<std::string> Progression() {
    std::vector<std::string> events;
    // Read while the services are still running, so this relies on events reaching the file as
    // they are sent. If there is no file, the loop ends at once and the list is empty.
    std::ifstream in(services.journal->File());
    for (std::string text; std::getline(in, text);) {
      const json line = json::parse(text);
      if (line["event"] != "progression") continue;
      // Joined to one string per event, such as "fail | new-mechanics | level-7 | missed: 1 |
      // score 2"; an event without a score, like a start, ends after its strings.
      std::string event = line["status"].get<std::string>();
      for (const auto& each : line["progression"]) event += " | " + each.get<std::string>();
      if (line.contains("score")) event += " | score " + line["score"].dump();
      events.push_back(event);
    }
    return events;
  }
  std::vector<std::string> RecordedEvents() {
    std::vector<std::string> kinds;
    for (const auto* event : world.engine.Events().OfKind("analytics")) {
      kinds.push_back((*event->fields)["event"].get<std::string>());
    }
    return kinds;
  }
  float TimeScale() { return world.engine.Time().TimeScale(); }

  testing::GameWorld world;
  platform::AnalyticsServices services;
};

TEST_F(AnalyticsTest, Level7StartedFromTheMenuSendsOneStartEvent) {
  Start();
  Play();
  EXPECT_THAT(Progression(), ElementsAre("start | new-mechanics | level-7"));
}

TEST_F(AnalyticsTest, Level7WonWithFiveBasketsAndTwoMissesSendsItsCountersAndScore) {
  Start();
  Play();
  // The misses come first because the fifth basket ends the level; two of them stay below the
  // three allowed.
  world.Throw("onMissedTheShot", 2);
  world.Throw("onScoredTheShot", 5);
  ASSERT_EQ(world.State().Value(), GameState::GameComplete);
  EXPECT_THAT(Progression(),
              ElementsAre("start | new-mechanics | level-7",
                          "complete | new-mechanics | level-7 | missed: 2 | score 5"));
}

TEST_F(AnalyticsTest, ABombEndingLevel7SendsAFailWithTheCountersAsTheyStood) {
  Start();
  Play();
  // Two baskets of five and one miss of three leave the level open, so the state set below is what
  // ends it.
  world.Throw("onScoredTheShot", 2);
  world.Throw("onMissedTheShot");
  // What the bomb does when the ball hits it.
  world.State().SetValue(GameState::GameOver);
  EXPECT_THAT(Progression(), ElementsAre("start | new-mechanics | level-7",
                                         "fail | new-mechanics | level-7 | missed: 1 | score 2"));
}

TEST_F(AnalyticsTest, PausingAndResumingDuringALevelSendsNothing) {
  Start();
  Play();
  world.State().SetValue(GameState::Paused);
  // The same state value that began the level; coming from Paused it must not count as a new
  // start.
  world.State().SetValue(GameState::GameStarted);
  EXPECT_THAT(Progression(), ElementsAre("start | new-mechanics | level-7"));
}

TEST_F(AnalyticsTest, ALostLevelPlayedAgainStartsAgain) {
  Start();
  Play();
  world.Throw("onMissedTheShot", 3);
  ASSERT_EQ(world.State().Value(), GameState::GameOver);
  // After GameOver, unlike after Paused, GameStarted is a new attempt and gets its own start
  // event.
  Play();
  EXPECT_THAT(Progression(), ElementsAre("start | new-mechanics | level-7",
                                         "fail | new-mechanics | level-7 | missed: 3 | score 0",
                                         "start | new-mechanics | level-7"));
}

TEST_F(AnalyticsTest, EachSceneStartRecordsAnAppActivationAndTheEventsAreRecordedToo) {
  Start();
  Play();
  // The second load brings the second activation; the single progression event between the two
  // comes from Play.
  world.engine.LoadScene(GameScene::kName);
  world.runner.Step();
  EXPECT_THAT(RecordedEvents(), ElementsAre("activation", "progression", "activation"));
  EXPECT_TRUE(services.social->IsInitialized());
}

TEST_F(AnalyticsTest, TheGameStopsWhileHiddenAndRunsAgainWhenShown) {
  Start();
  world.engine.SendAppPause(true);
  EXPECT_EQ(TimeScale(), 0);
  world.engine.SendAppPause(false);
  EXPECT_EQ(TimeScale(), 1);

  // Hidden under the options panel (time stopped): shown again, it waits for the player.
  world.engine.Time().SetTimeScale(0);
  world.engine.SendAppPause(true);
  // The scale was 0 before hiding and has to stay 0; a plain reset to 1 would set play going
  // behind the open panel.
  world.engine.SendAppPause(false);
  EXPECT_EQ(TimeScale(), 0);
  world.engine.Time().SetTimeScale(1);

  // The callback outlives the scene that set it up.
  world.engine.LoadScene(GameScene::kName);
  world.engine.SendAppPause(true);
  EXPECT_EQ(TimeScale(), 0);
  world.engine.SendAppPause(false);
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(AnalyticsTest, WithAnalyticsTurnedOffNothingIsWritten) {
  // Switched off before Start, so that the activation of the first scene is held back too and the
  // file is never created.
  services.journal->SetEnabled(false);
  Start();
  Play();
  world.Throw("onScoredTheShot", 5);
  EXPECT_THAT(RecordedEvents(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(services.journal->File()));
}

TEST_F(AnalyticsTest, TheCrashReporterIsMadeReadyOffTheMainLoop) {
  Start();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // No frame is run in this loop, so the reporter has to get ready without the engine's help. The
  // 5 s limit turns a reporter that never does into a failed check instead of a hang.
  while (!services.crashReporter->IsReady() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::yield();
  }
  EXPECT_TRUE(services.crashReporter->IsReady());
  EXPECT_TRUE(std::filesystem::is_directory(world.dir.Path() / "crashes"));
}

}  // namespace
}  // namespace hoopcraft
