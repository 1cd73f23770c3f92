/*
 * Checks how the game manager picks the level to play from the save, advances and restarts levels,
 * counts shots and folds a finished level into the saved all-time totals. A test builds a
 * GameWorld from the level counts of its zones, prepares the store or the assets, and calls
 * LoadAndStart. Saved values have to be in the store before that call, because start-up is when
 * they are read. The test then plays by writing the state variable, raising events and throwing
 * balls, and reads the outcome from variables, the store, the active level objects and the
 * recorded events.
 */
#include "core/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "core/zone_settings.h"
#include "platform/shared/value_list.h"
#include "support/game_world.h"
#include "support/store_faults.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using ::testing::Contains;
using testing::CourtsOf;
using ::testing::ElementsAre;
using testing::GameWorld;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A position in the content, both numbers counted from 1. The same type holds saved, current and
// expected positions, including ones outside the content.
struct ZoneLevel {
  int zone;
  int level;
};

void SaveProgress(GameWorld& world, ZoneLevel progress) {
  world.Store().SaveInt(DataKeys::CurrentZone, progress.zone);
  world.Store().SaveInt(DataKeys::CurrentZoneLevel, progress.level);
}

ZoneLevel Current(GameWorld& world) {
  return {world.Int("currentZone").Value(), world.Int("currentZoneLevel").Value()};
}

// The fallback of -1 makes a key that was never saved show up as such, where 0 or 1 could pass for
// real progress.
ZoneLevel Saved(GameWorld& world) {
  return {world.Store().LoadInt(DataKeys::CurrentZone, -1),
          world.Store().LoadInt(DataKeys::CurrentZoneLevel, -1)};
}

// Gives the same zone/level form as ActiveLevels, so positions and active objects can be compared
// with one string, and a failed check prints readable values.
std::string Text(ZoneLevel value) {
  return std::to_string(value.zone) + "/" + std::to_string(value.level);
}

TEST(GameManagerStartUpTest, AFirstRunStartsAtTheFirstLevelInInitWithSoundAndVibrationOn) {
  GameWorld world(CourtsOf({3, 4, 5}));
  // This and the next three writes set values that differ from the ones expected below, so the
  // checks prove that start-up writes them and does not just find them there.
  world.engine.Time().SetTimeScale(0.0f);
  world.engine.Time().SetTargetFrameRate(30);
  world.engine.Time().SetVSyncCount(1);
  world.Var<bool>("isVibrationEnabled").SetValue(false);
  world.LoadAndStart();

  EXPECT_EQ(Text(Current(world)), "1/1");
  EXPECT_EQ(world.Int("currentLevel").Value(), 1);
  EXPECT_EQ(world.State().Value(), GameState::Init);
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/1"));
  EXPECT_EQ(world.engine.Time().TargetFrameRate(), 60);
  EXPECT_EQ(world.engine.Time().VSyncCount(), 0);
  EXPECT_EQ(world.engine.Time().TimeScale(), 1.0f);
  EXPECT_THAT(world.Recorded("volume", "value"), ElementsAre("1.0"));
  EXPECT_TRUE(world.Var<bool>("isVibrationEnabled").Value());
  EXPECT_EQ(world.Int("allTimeArcadeShootPercentage").Value(), 0);
  EXPECT_EQ(world.engine.Assets().Get<platform::ValueList<ZoneSettings*>>("zonesList").Count(), 3);
  EXPECT_FALSE(world.Store().HasKey(DataKeys::CurrentZone)) << "loading saves nothing";
}

TEST(GameManagerStartUpTest, SavedSettingsTurnTheVolumeAndVibrationOff) {
  GameWorld world(CourtsOf({2}));
  world.Store().SaveBool(DataKeys::AppVolumeEnabled, false);
  world.Store().SaveBool(DataKeys::VibrationEnabled, false);
  world.LoadAndStart();
  EXPECT_THAT(world.Recorded("volume", "value"), ElementsAre("0.0"));
  EXPECT_FALSE(world.Var<bool>("isVibrationEnabled").Value());
}

TEST(GameManagerStartUpTest, TheFirstFrameZeroesTheRunningTotalsLeftInTheAssets) {
  GameWorld world(CourtsOf({2}));
  // These assets exist before the scene is loaded and can carry values from earlier play. The 7
  // stands for such a leftover.
  for (const char* name : {"scoredShootCount", "missedShootCount", "allShootCount", "currentScore",
                           "allShootCountInOneLevel"}) {
    world.Int(name).SetValue(7);
  }
  // The level accuracy is computed at a level's end, so a value left here survives start-up.
  world.Int("currentGameShootPercentage").SetValue(33);
  world.LoadAndStart();
  for (const char* name : {"scoredShootCount", "missedShootCount", "allShootCount", "currentScore",
                           "allShootCountInOneLevel"}) {
    EXPECT_EQ(world.Int(name).Value(), 0) << name;
  }
  EXPECT_EQ(world.Int("currentGameShootPercentage").Value(), 33) << "not touched at start-up";
}

// Zones of 3, 4 and 5 levels.
struct SavedLevelCase {
  ZoneLevel saved;
  // The level's number counted through all the zones, starting at 1.
  int currentLevel;
};

// The overall level is the sizes of the earlier zones plus the level inside the current one. With
// zones of 3, 4 and 5 levels, 2/2 gives 3 + 2 = 5 and 3/5 gives 3 + 4 + 5 = 12.
TEST(GameManagerStartUpTest, TheSavedZoneAndLevelGiveTheOverallLevelAndTheActiveObjects) {
  const std::vector<SavedLevelCase> cases = {
      {{1, 1}, 1}, {{1, 3}, 3}, {{2, 1}, 4}, {{2, 2}, 5}, {{3, 1}, 8}, {{3, 5}, 12},
  };
  for (const SavedLevelCase& each : cases) {
    SCOPED_TRACE(Text(each.saved));
    GameWorld world(CourtsOf({3, 4, 5}));
    SaveProgress(world, each.saved);
    world.LoadAndStart();
    EXPECT_EQ(Text(Current(world)), Text(each.saved));
    EXPECT_EQ(world.Int("currentLevel").Value(), each.currentLevel);
    EXPECT_THAT(world.ActiveLevels(), ElementsAre(Text(each.saved)));
    EXPECT_EQ(world.State().Value(), GameState::Init);
  }
}

TEST(GameManagerStartUpTest, TheOverallLevelCountsOnlyTheZonesBeforeTheCurrentOne) {
  GameWorld world(CourtsOf({3, 4, 5}));
  world.LoadAndStart();
  auto* manager = world.engine.Find("Game")->GetComponent<GameManager>();
  // The sum does not check the level against its zone: 2/9 gives 3 + 9 = 12 although zone 2 has
  // four levels, and 3/0 gives 3 + 4 + 0 = 7.
  const std::vector<std::pair<ZoneLevel, int>> cases = {
      {{2, 9}, 12},  // the current zone's own size is not used
      {{0, 4}, 0},   // zone 0 or less counts as level 0
      {{-1, 2}, 0},
      {{3, 0}, 7},
  };
  for (const auto& [progress, expected] : cases) {
    SCOPED_TRACE(Text(progress));
    world.Int("currentZone").SetValue(progress.zone);
    world.Int("currentZoneLevel").SetValue(progress.level);
    // Called directly, so these pairs reach the sum without the clamping that a saved position
    // gets at start-up.
    manager->CalculateCurrentLevel();
    EXPECT_EQ(world.Int("currentLevel").Value(), expected);
  }
}

// A save that points outside the content must not crash the start-up: it plays the nearest
// level that exists, says so once, and keeps the save until the player advances.
struct ClampCase {
  // The position in the store, which stays there unchanged after loading.
  ZoneLevel saved;
  ZoneLevel played;
};

// The zone is brought into range first and the level then into the range of that zone. For 4/7 the
// zone becomes 3, which has five levels, so the level becomes 5. For -2/3 the zone becomes 1 and
// level 3 still fits.
TEST(GameManagerStartUpTest, ASavedLevelOutsideTheContentIsClampedLoggedAndKept) {
  const std::vector<ClampCase> cases = {
      {{9, 1}, {3, 1}}, {{2, 9}, {2, 4}},  {{4, 7}, {3, 5}},
      {{0, 0}, {1, 1}}, {{-2, 3}, {1, 3}}, {{1, -5}, {1, 1}},
  };
  for (const ClampCase& each : cases) {
    SCOPED_TRACE(Text(each.saved));
    GameWorld world(CourtsOf({3, 4, 5}));
    SaveProgress(world, each.saved);
    world.LoadAndStart();
    // Three more frames give a warning that is repeated per frame the chance to show up in the
    // count below.
    world.runner.Step(3);
    EXPECT_EQ(Text(Current(world)), Text(each.played));
    EXPECT_THAT(world.ActiveLevels(), ElementsAre(Text(each.played)));
    EXPECT_EQ(world.Warnings().size(), 1u);
    EXPECT_EQ(Text(Saved(world)), Text(each.saved)) << "nothing saved before the next advance";
  }
}

TEST(GameManagerStartUpTest, TheNextAdvanceFromAClampedLevelSavesTheLevelPlayed) {
  GameWorld world(CourtsOf({3, 4, 5}));
  // Zone 2 has four levels, so 2/9 is played as 2/4. That is the zone's last level, and the next
  // one is 3/1, overall level 3 + 4 + 1 = 8. No win comes before the button, so the save seen here
  // is made by the advance itself.
  SaveProgress(world, {2, 9});
  world.LoadAndStart();
  world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(Text(Current(world)), "3/1");
  EXPECT_EQ(Text(Saved(world)), "3/1");
  EXPECT_EQ(world.Int("currentLevel").Value(), 8);
}

TEST(GameManagerStartUpTest, ASavedLevelInsideTheContentLogsNothing) {
  GameWorld world(CourtsOf({3, 4, 5}));
  // The last level of the last zone: a limit that is one too strict would log a warning here.
  SaveProgress(world, {3, 5});
  world.LoadAndStart();
  EXPECT_THAT(world.Warnings(), IsEmpty());
}

// ---- The next-level advance ----------------------------------------------------------------

struct AdvanceCase {
  ZoneLevel from;
  ZoneLevel to;
  // The overall level after the advance.
  int currentLevel;
};

// Progress moves in two steps. Winning saves the next position at once, so a game closed before
// the button is pressed resumes on the next level; the variables and the active objects move only
// when the button is pressed. After the last level, 3/5, both steps go to 1/1.
TEST(GameManagerAdvanceTest, NextGoesToTheNextLevelAcrossZoneEndsAndWrapsToTheFirst) {
  const std::vector<AdvanceCase> cases = {
      {{1, 1}, {1, 2}, 2}, {{1, 3}, {2, 1}, 4},  {{2, 3}, {2, 4}, 7},
      {{2, 4}, {3, 1}, 8}, {{3, 4}, {3, 5}, 12}, {{3, 5}, {1, 1}, 1},
  };
  for (const AdvanceCase& each : cases) {
    SCOPED_TRACE(Text(each.from));
    GameWorld world(CourtsOf({3, 4, 5}));
    SaveProgress(world, each.from);
    world.LoadAndStart();
    world.State().SetValue(GameState::GameComplete);
    EXPECT_EQ(Text(Saved(world)), Text(each.to)) << "the win is saved as the level is won";
    EXPECT_EQ(Text(Current(world)), Text(each.from)) << "the session advances on the button";
    EXPECT_THAT(world.ActiveLevels(), ElementsAre(Text(each.from)));

    world.Raise("onNextLevelButtonClicked");
    EXPECT_EQ(Text(Current(world)), Text(each.to));
    // The button saves too, but it must not move on from the position that the win already saved,
    // which would skip a level.
    EXPECT_EQ(Text(Saved(world)), Text(each.to));
    EXPECT_EQ(world.Int("currentLevel").Value(), each.currentLevel);
    EXPECT_THAT(world.ActiveLevels(), ElementsAre(Text(each.to)));
    EXPECT_EQ(world.State().Value(), GameState::Init);
  }
}

// The level after 1/1 is 1/1 again here, so both progress writes are equal to the old values and
// notify nobody. The way back to Init therefore cannot depend on a progress change.
TEST(GameManagerAdvanceTest, WithOneZoneOfOneLevelNothingChangesButTheReloadWritesInit) {
  GameWorld world(CourtsOf({1}));
  world.LoadAndStart();
  world.State().SetValue(GameState::GameComplete);
  int progressChanges = 0;
  // Observed from here on, so the writes made during start-up are not counted.
  auto zoneObserver = world.Int("currentZone").Observe([&](int32_t) { ++progressChanges; });
  auto levelObserver = world.Int("currentZoneLevel").Observe([&](int32_t) { ++progressChanges; });

  world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(progressChanges, 0);
  EXPECT_EQ(world.State().Value(), GameState::Init);
  EXPECT_EQ(Text(Saved(world)), "1/1");
  EXPECT_EQ(world.Int("currentLevel").Value(), 1);
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/1"));
}

TEST(GameManagerAdvanceTest, AZoneOfOneLevelAdvancesThroughTheExplicitReload) {
  // Level 1 of zone 1 to level 1 of zone 2: the level number does not change, so only the
  // closing reload switches the objects.
  GameWorld world(CourtsOf({1, 2}));
  world.LoadAndStart();
  world.State().SetValue(GameState::GameComplete);
  world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(Text(Current(world)), "2/1");
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("2/1"));
  // One level in zone 1 plus the first of zone 2 gives 2, although the level number stayed at 1.
  EXPECT_EQ(world.Int("currentLevel").Value(), 2);
  EXPECT_EQ(world.State().Value(), GameState::Init);
}

TEST(GameManagerAdvanceTest, LaterObserversOfTheLevelSeeTheNewLevelInInitWithTheOldOverallLevel) {
  GameWorld world(CourtsOf({3, 4}));
  world.LoadAndStart();
  world.State().SetValue(GameState::GameComplete);
  std::vector<std::string> seen;
  // Registered after start-up, so it runs after the manager's own observer of the level. By then
  // the manager has switched the objects and written Init, while the overall level is still to be
  // computed. Moving that computation ahead of the level write would change what such observers
  // see.
  auto observer = world.Int("currentZoneLevel").Observe([&](int32_t level) {
    seen.push_back("level " + std::to_string(level));
    seen.push_back("state " + world.State().Value());
    seen.push_back("overall " + std::to_string(world.Int("currentLevel").Value()));
    seen.push_back("active " + world.ActiveLevels().at(0));
  });

  world.Raise("onNextLevelButtonClicked");
  EXPECT_THAT(seen, ElementsAre("level 2", "state Init", "overall 1", "active 1/2"));
  EXPECT_EQ(world.Int("currentLevel").Value(), 2);
  // Init appears once: the reload that closes the advance writes it again, but an equal value is
  // not a change.
  EXPECT_THAT(world.States(), ElementsAre(GameState::GameComplete, GameState::Init));
}

// ---- Restart and level life ----------------------------------------------------------------

TEST(GameManagerLevelTest, RestartReloadsTheSameLevelAndInitResetsTheLevelCounters) {
  // Ten baskets are needed to win a level here, so the few thrown below do not end it and the
  // state stays in the test's hands.
  GameWorld world(CourtsOf({3}, {10, false, 0}));
  world.LoadAndStart();
  // Writing the variable is enough to switch the level objects, and it saves nothing, which the
  // last check of this test relies on.
  world.Int("currentZoneLevel").SetValue(2);
  world.State().SetValue(GameState::GameStarted);
  world.Throw("onShoot", 3);
  world.Throw("onScoredTheShot", 2);
  world.Throw("onMissedTheShot", 1);

  // The restart takes the state from GameStarted to Init, and that change is what resets the three
  // level counters below.
  world.Raise("onRestartLevelButtonClicked");
  EXPECT_EQ(world.State().Value(), GameState::Init);
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/2"));
  for (const char* name : {"allShootCountInOneLevel", "scoredShootCountInCurrentLevel",
                           "missedShootCountInCurrentLevel"}) {
    EXPECT_EQ(world.Int(name).Value(), 0) << name;
  }
  // Three throws and two baskets stay in the running totals, which are zeroed on a scene's first
  // frame and not by a restart.
  EXPECT_EQ(world.Int("allShootCount").Value(), 3) << "running totals cover the whole scene";
  EXPECT_EQ(world.Int("currentScore").Value(), 2);
  EXPECT_FALSE(world.Store().HasKey(DataKeys::CurrentZoneLevel)) << "a restart saves nothing";
}

// The counters are reset in answer to a change of state. In Init the restart writes an equal
// value, nobody is notified, and the two throws and one basket counted so far remain.
TEST(GameManagerLevelTest, ARestartInInitNotifiesNobodyAndLeavesTheCountersAlone) {
  GameWorld world(CourtsOf({3}, {10, false, 0}));
  world.LoadAndStart();
  world.Throw("onShoot", 2);
  world.Throw("onScoredTheShot", 1);
  int stateChanges = 0;
  auto observer = world.State().Observe([&](const std::string&) { ++stateChanges; });

  world.Raise("onRestartLevelButtonClicked");
  EXPECT_EQ(stateChanges, 0);
  EXPECT_EQ(world.Int("allShootCountInOneLevel").Value(), 2);
  EXPECT_EQ(world.Int("scoredShootCountInCurrentLevel").Value(), 1);
}

// A throw goes into both the scene's total and the level's, a basket into both scoredShootCount
// and currentScore. Four throws, three baskets and one miss therefore show up in five counters.
TEST(GameManagerLevelTest, ShotsAreCountedInTheRunningTotalsAndTheLevelThrowCount) {
  GameWorld world(CourtsOf({2}, {10, false, 0}));
  world.LoadAndStart();
  world.Throw("onShoot", 4);
  world.Throw("onScoredTheShot", 3);
  world.Throw("onMissedTheShot", 1);
  EXPECT_EQ(world.Int("allShootCount").Value(), 4);
  EXPECT_EQ(world.Int("allShootCountInOneLevel").Value(), 4);
  EXPECT_EQ(world.Int("scoredShootCount").Value(), 3);
  EXPECT_EQ(world.Int("currentScore").Value(), 3);
  EXPECT_EQ(world.Int("missedShootCount").Value(), 1);
}

TEST(GameManagerLevelTest, CountersWrittenToTheirLimitsStayThereInsteadOfWrapping) {
  GameWorld world(CourtsOf({3, 4}, {10, false, 0}));
  world.LoadAndStart();
  const std::vector<std::string> counters = {"allShootCount",
                                             "allShootCountInOneLevel",
                                             "scoredShootCount",
                                             "currentScore",
                                             "scoredShootCountInCurrentLevel",
                                             "missedShootCount",
                                             "missedShootCountInCurrentLevel"};
  // At the largest int32_t one more plain addition would be signed overflow, which C++ leaves
  // undefined, so the counters have to stop at the limit.
  for (const std::string& name : counters) world.Int(name).SetValue(INT32_MAX);
  world.Throw("onShoot", 2);
  world.Throw("onScoredTheShot", 2);
  world.Throw("onMissedTheShot", 2);
  for (const std::string& name : counters) {
    EXPECT_EQ(world.Int(name).Value(), INT32_MAX) << name;
  }

  // Zone and level numbers written from outside, at either end of the range.
  for (const int32_t extreme : {INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(extreme);
    // No zone or level has these numbers, so the restart has to reload without finding one. At the
    // lower end the advance starts from 1/1 and reaches 1/2, overall level 2. At the upper end it
    // wraps to 1/1, overall level 1.
    world.Int("currentZone").SetValue(extreme);
    world.Int("currentZoneLevel").SetValue(extreme);
    world.Raise("onRestartLevelButtonClicked");
    world.Raise("onNextLevelButtonClicked");
    EXPECT_EQ(world.Int("currentLevel").Value(), extreme > 0 ? 1 : 2)
        << "beyond the last level the game wraps to the first; before the first, it goes on "
           "from the first";
  }
}

// ---- Statistics ----------------------------------------------------------------------------

struct StatisticsCase {
  int savedShots, savedBaskets;  // all-time totals before the level
  int shots, baskets;            // the level's
  // Whole percentages, with an exact half rounded to the even neighbour.
  int levelAccuracy, allTimeAccuracy;
};

// Level accuracy is baskets over throws; the all-time figure uses the saved totals with the level
// added. From 90 throws and 45 baskets, a level of 7 in 10 gives 70 percent for itself and 52 in
// 100 all-time. With no throws the level's figure is 0 and nothing is divided by zero, while 10 in
// 20 saved still gives 50.
TEST(GameManagerStatisticsTest, ALevelEndComputesBothAccuraciesAndAddsTheLevelToTheTotals) {
  const std::vector<StatisticsCase> cases = {
      {0, 0, 8, 3, 38, 38},  // 37.5 rounds to the even 38
      {0, 0, 8, 1, 12, 12},  // 12.5 rounds to the even 12
      {0, 0, 8, 5, 62, 62},  // 62.5 rounds to the even 62
      {0, 0, 3, 2, 67, 67},  {90, 45, 10, 7, 70, 52},
      {0, 0, 0, 0, 0, 0},  // a level with no counted throw
      {20, 10, 0, 0, 0, 50},
  };
  for (const StatisticsCase& each : cases) {
    // A lost level counts in the statistics just as a won one does; the two ends differ in whether
    // progress is saved.
    for (const std::string& end : {GameState::GameOver, GameState::GameComplete}) {
      SCOPED_TRACE(std::to_string(each.baskets) + " in " + std::to_string(each.shots) + ", " + end);
      GameWorld world(CourtsOf({2}, {10, false, 0}));
      world.Store().SaveInt(DataKeys::AllTimeArcadeShootCount, each.savedShots);
      world.Store().SaveInt(DataKeys::AllTimeArcadeSuccessShootCount, each.savedBaskets);
      world.LoadAndStart();
      world.State().SetValue(GameState::GameStarted);
      world.Throw("onShoot", each.shots);
      world.Throw("onScoredTheShot", each.baskets);

      world.State().SetValue(end);
      EXPECT_EQ(world.Int("currentGameShootPercentage").Value(), each.levelAccuracy);
      EXPECT_EQ(world.Int("allTimeArcadeShootPercentage").Value(), each.allTimeAccuracy);
      EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1),
                each.savedShots + each.shots);
      EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, -1),
                each.savedBaskets + each.baskets);
      EXPECT_EQ(world.Store().HasKey(DataKeys::CurrentZoneLevel), end == GameState::GameComplete)
          << "only a win moves the saved progress";
    }
  }
}

// A level scored in a row starts its count again at each miss; the statistics still count
// every basket. The first level's referee hears a ball before the manager does and a later
// level's after it, so both are played.
TEST(GameManagerStatisticsTest, EveryBasketCountsAlsoWhenAMissBrokeTheStreak) {
  // Three baskets in a row win a level here. In the sequence below the streak goes 1, 2, 0, 1, 0,
  // 1, 2, 3, so the last of the eight throws ends the level with six baskets, which is 75 percent.
  // Taking the baskets from the streak would give 3 in 8.
  GameWorld world(CourtsOf({2}, {3, true, 0}));
  world.LoadAndStart();
  int savedShots = 0;
  int savedBaskets = 0;
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    world.State().SetValue(GameState::GameStarted);
    for (const char* result :
         {"onScoredTheShot", "onScoredTheShot", "onMissedTheShot", "onScoredTheShot",
          "onMissedTheShot", "onScoredTheShot", "onScoredTheShot", "onScoredTheShot"}) {
      world.Throw("onShoot");
      // The last basket both completes the level and belongs to it, so it must be in the
      // statistics whichever handler runs first.
      world.Throw(result);
    }
    // Fatal, because the state was never written by the test: if the level did not end on its own,
    // the totals below would mean nothing.
    ASSERT_EQ(world.State().Value(), GameState::GameComplete);
    savedShots += 8;
    savedBaskets += 6;
    EXPECT_EQ(world.Int("currentGameShootPercentage").Value(), 75);
    EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), savedShots);
    EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, -1), savedBaskets);
    world.Raise("onNextLevelButtonClicked");
  }
}

// A level's end is counted once, even when the state enters GameComplete a second time after a
// pause. Adding again would give 8 throws and 6 baskets and play the haptic twice.
TEST(GameManagerStatisticsTest, ComingBackToTheLevelEndFromAPauseIsNotAnotherEnd) {
  GameWorld world(CourtsOf({3}, {10, false, 0}));
  world.LoadAndStart();
  world.State().SetValue(GameState::GameStarted);
  world.Throw("onShoot", 4);
  world.Throw("onScoredTheShot", 3);
  world.State().SetValue(GameState::GameComplete);
  world.State().SetValue(GameState::Paused);
  world.State().SetValue(GameState::GameComplete);
  EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 4);
  EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, -1), 3);
  EXPECT_THAT(world.Recorded("haptic", "pattern"), ElementsAre("success"));

  // The next level's end counts again.
  world.Raise("onNextLevelButtonClicked");
  world.State().SetValue(GameState::GameStarted);
  world.Throw("onShoot", 2);
  world.State().SetValue(GameState::GameOver);
  // The 4 throws of the first level plus 2 of this one, so the guard against a second count was
  // lifted for the new level.
  EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 6);
}

// A store that fails part-way through the level end's save keeps every old value: the totals
// are not torn from each other nor from the progress.
TEST(GameManagerStatisticsTest, ALevelEndIsOneSaveThatLandsWholeOrNotAtAll) {
  // The failing key is once one of the totals and once the progress, so the save is broken off at
  // different points and has to be undone each time.
  for (const std::string& failing :
       {DataKeys::AllTimeArcadeSuccessShootCount, DataKeys::CurrentZoneLevel}) {
    SCOPED_TRACE(failing);
    GameWorld world(CourtsOf({3}, {10, false, 0}));
    SaveProgress(world, {1, 2});
    world.Store().SaveInt(DataKeys::AllTimeArcadeShootCount, 40);
    world.Store().SaveInt(DataKeys::AllTimeArcadeSuccessShootCount, 30);
    world.LoadAndStart();
    // Saves reach the disk later than the call that makes them. Without this wait the values
    // prepared above could run into the fault themselves and never be in the file.
    world.Store().WaitForDisk();
    testing::BreakSavesOf(world.dir.Path() / "save.db", failing);
    world.State().SetValue(GameState::GameStarted);
    world.Throw("onShoot", 5);
    world.Throw("onScoredTheShot", 4);
    world.State().SetValue(GameState::GameComplete);
    // The failure is logged and the file settled only once the pending save has been tried, so the
    // checks have to wait for it.
    world.Store().WaitForDisk();
    EXPECT_THAT(world.Recorded("log", "line"), Contains(HasSubstr("disk I/O fault")));
    EXPECT_THAT(world.Recorded("log", "level"), Contains("error").Times(1));

    // What the next game finds in the file.
    platform::Logger quiet;
    quiet.SetStderrEnabled(false);
    // A second store on the same file reads what is really on disk, independent of what the
    // running game's store holds.
    auto file = platform::PersistentStore::Open(world.dir.Path() / "save.db", quiet);
    // A save that landed would have left 45 throws, 34 baskets and level 1/3. The old 40, 30 and
    // 1/2 must all still be there together.
    EXPECT_EQ(file->LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 40);
    EXPECT_EQ(file->LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, -1), 30);
    EXPECT_EQ(file->LoadInt(DataKeys::CurrentZone, -1), 1);
    EXPECT_EQ(file->LoadInt(DataKeys::CurrentZoneLevel, -1), 2);
  }
}

TEST(GameManagerStatisticsTest, TheAllTimeAccuracyAtStartUpComesFromTheSavedTotals) {
  // Saved throws, saved baskets and the percentage expected. One in 8 is 12.5 and rounds to the
  // even 12; baskets without a single throw give 0.
  const std::vector<std::vector<int>> cases = {{0, 0, 0}, {100, 52, 52}, {8, 1, 12}, {0, 5, 0}};
  for (const auto& each : cases) {
    GameWorld world(CourtsOf({1}));
    world.Store().SaveInt(DataKeys::AllTimeArcadeShootCount, each[0]);
    world.Store().SaveInt(DataKeys::AllTimeArcadeSuccessShootCount, each[1]);
    // A leftover that none of the cases expects, so a start-up that does not write the variable
    // fails.
    world.Int("allTimeArcadeShootPercentage").SetValue(99);
    world.LoadAndStart();
    EXPECT_EQ(world.Int("allTimeArcadeShootPercentage").Value(), each[2]) << each[0];
  }
}

TEST(GameManagerStatisticsTest, EachLevelEndAddsItsCountsOnce) {
  // Two baskets win a level here and two misses lose it. The first level is won with one miss, the
  // second is lost.
  GameWorld world(CourtsOf({3}, {2, false, 2}));
  world.LoadAndStart();
  world.State().SetValue(GameState::GameStarted);
  world.Throw("onShoot", 3);
  world.Throw("onMissedTheShot");
  world.Throw("onScoredTheShot", 2);  // the level's referee writes GameComplete
  ASSERT_EQ(world.State().Value(), GameState::GameComplete);
  world.Raise("onNextLevelButtonClicked");
  world.State().SetValue(GameState::GameStarted);
  world.Throw("onShoot", 2);
  world.Throw("onMissedTheShot", 2);  // GameOver
  ASSERT_EQ(world.State().Value(), GameState::GameOver);
  EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 5);
  EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, -1), 2);
  EXPECT_EQ(world.Int("currentGameShootPercentage").Value(), 0);
  // Two baskets in 3 + 2 = 5 throws over both levels, while the lost level alone has none in two.
  EXPECT_EQ(world.Int("allTimeArcadeShootPercentage").Value(), 40);
}

TEST(GameManagerStatisticsTest, TheLevelEndHapticFollowsTheOutcomeAndTheVibrationSetting) {
  struct Case {
    bool vibration;
    std::string end;
    // The patterns expected in order; with vibration off the list is empty.
    std::vector<std::string> haptics;
  };
  const std::vector<Case> cases = {
      {true, GameState::GameComplete, {"success"}},
      {true, GameState::GameOver, {"failure"}},
      {false, GameState::GameComplete, {}},
      {false, GameState::GameOver, {}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.end + (each.vibration ? " with vibration" : " without vibration"));
    GameWorld world(CourtsOf({1}, {10, false, 0}));
    world.Store().SaveBool(DataKeys::VibrationEnabled, each.vibration);
    world.LoadAndStart();
    world.State().SetValue(GameState::GameStarted);
    world.Throw("onShoot", 2);
    world.Throw("onScoredTheShot");
    world.State().SetValue(each.end);
    EXPECT_EQ(world.Recorded("haptic", "pattern"), each.haptics);
    // The throws and the accuracy are recorded whatever the vibration setting, so the setting must
    // silence the haptic alone.
    EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 2);
    EXPECT_EQ(world.Int("currentGameShootPercentage").Value(), 50);
  }
}

// ---- Subscription lifetimes ----------------------------------------------------------------

TEST(GameManagerLifetimeTest, AfterBeingInactiveOnceTheLevelRequestsAreIgnoredForGood) {
  // Being inactive drops the manager's subscriptions to the next and restart requests and to the
  // level variable, and activation does not renew them. The shot and state handlers come from the
  // first frame and carry on.
  GameWorld world(CourtsOf({3}, {10, false, 0}));
  world.LoadAndStart();
  platform::GameObject& game = *world.engine.Find("Game");
  game.SetActive(false);
  game.SetActive(true);

  world.Raise("onNextLevelButtonClicked");
  EXPECT_EQ(Text(Current(world)), "1/1");
  // Out of Init, so a restart that was still heard would show as a change of state.
  world.State().SetValue(GameState::GameStarted);
  world.Raise("onRestartLevelButtonClicked");
  EXPECT_EQ(world.State().Value(), GameState::GameStarted);
  // The level number changes but nobody switches the objects, so 1/1 stays active.
  world.Int("currentZoneLevel").SetValue(2);
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/1"));

  // The first frame's registrations last until the manager is destroyed.
  world.Throw("onShoot");
  EXPECT_EQ(world.Int("allShootCount").Value(), 1);
  world.State().SetValue(GameState::GameOver);
  EXPECT_EQ(world.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 1);
}

TEST(GameManagerLifetimeTest, DestroyingTheManagerUnregistersItsShotHandlersAndEmptiesTheZoneList) {
  GameWorld world(CourtsOf({2, 2}));
  world.LoadAndStart();
  auto& assets = world.engine.Assets();
  auto& onShoot = assets.Get<platform::EventChannel<platform::GameObject*>>("onShoot");
  auto& onScored = assets.Get<platform::EventChannel<platform::GameObject*>>("onScoredTheShot");
  // Fatal checks of the starting counts: the zeros below prove something only if handlers were
  // there before.
  ASSERT_EQ(onShoot.HandlerCount(), 2u) << "the manager and the court's callout";
  ASSERT_EQ(onScored.HandlerCount(), 5u)
      << "the manager, the court's shooter, camera and callout, and the active level";

  world.engine.DestroyNow(*world.engine.Find("Game"));
  // The count drops to zero and not just by one, because the handlers of the court and its level
  // go along with the manager's.
  EXPECT_EQ(onShoot.HandlerCount(), 0u);
  EXPECT_EQ(onScored.HandlerCount(), 0u);
  // The list is an asset and outlives the scene. It holds plain pointers, so a zone left in it
  // would point to a destroyed component.
  EXPECT_EQ(assets.Get<platform::ValueList<ZoneSettings*>>("zonesList").Count(), 0);
  EXPECT_EQ(assets.Get<platform::EventChannel<void>>("onNextLevelButtonClicked").HandlerCount(),
            0u);
  // Raising the event with no handlers left has to be harmless and leave the counter as it was.
  world.Throw("onShoot");
  EXPECT_EQ(world.Int("allShootCount").Value(), 0);
}

TEST(GameManagerLifetimeTest, ReloadingTheSceneFillsTheZoneListOnlyWithTheNewScenesZones) {
  GameWorld world(CourtsOf({2, 3}));
  world.LoadAndStart();
  world.Throw("onShoot", 2);
  world.engine.ReloadActiveScene();
  // The first frame of the new scene is when the running totals are zeroed, so the scene must be
  // stepped before they are read.
  world.runner.Step();
  auto& zones = world.engine.Assets().Get<platform::ValueList<ZoneSettings*>>("zonesList");
  // Two and not four: the zones of the old scene have to leave the list. Fatal, since the entries
  // are read next.
  ASSERT_EQ(zones.Count(), 2);
  EXPECT_EQ(zones.Get(1)->levels.size(), 3u);
  // List positions count from 0 and the world's zones from 1. Comparing addresses shows that the
  // entry belongs to the current scene's object and not to an equal one from before.
  EXPECT_EQ(&zones.Get(0)->Owner(), world.Zone(1));
  EXPECT_EQ(world.Int("allShootCount").Value(), 0) << "the running totals start again";
}

}  // namespace
}  // namespace hoopcraft
