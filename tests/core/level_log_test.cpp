/*
 * Plays a small two-court world through its event channels and checks the info lines that reach
 * the engine's event log. Play sends the state and the shots in, and Lines hands back what was
 * logged since it was last called, so each expectation covers one stretch of play. A bare Lines()
 * call drops whatever that stretch has logged.
 */
#include "core/level_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "support/game_world.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using testing::CourtsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two courts of two levels, each asking for 2 baskets and failed by 2 misses.
class LevelLogTest : public ::testing::Test {
 protected:
  LevelLogTest() : world(Courts()) { world.LoadAndStart(); }

  static Content Courts() {
    Content content = CourtsOf({2, 2}, {2, false, 2});
    content.courts[1].name = "Riverside";
    return content;
  }
  // The info lines logged since the last call.
  std::vector<std::string> Lines() {
    // Collects the whole log on each call and cuts off the first `_seen` lines, which works
    // because the log keeps its earlier events.
    std::vector<std::string> lines;
    for (const auto* event : world.engine.Events().OfKind("log")) {
      if ((*event->fields)["level"] == "info") lines.push_back((*event->fields)["line"]);
    }
    std::vector<std::string> fresh(lines.begin() + static_cast<ptrdiff_t>(_seen), lines.end());
    _seen = lines.size();
    return fresh;
  }
  // Writes GameStarted before the first shot. Each shot is an onShoot followed by its outcome, so
  // three shots are logged as 3 throws.
  void Play(const std::vector<const char*>& shots) {
    world.State().SetValue(GameState::GameStarted);
    for (const char* shot : shots) {
      world.Throw("onShoot");
      world.Throw(shot);
    }
  }

  testing::GameWorld world;

 private:
  size_t _seen = 0;
};

TEST_F(LevelLogTest, EachLevelIsLoggedWhenReadyWhenStartedAndWhenWonOrLostWithItsCounts) {
  EXPECT_THAT(Lines(), ElementsAre("level 1 (Court 1, level 1) ready"));
  Play({"onScoredTheShot", "onMissedTheShot", "onScoredTheShot"});
  EXPECT_THAT(Lines(), ElementsAre("level 1 (Court 1, level 1) started",
                                   "level 1 (Court 1, level 1) won: 2 baskets, 1 miss, 3 throws"));
  world.Raise("onNextLevelButtonClicked");
  EXPECT_THAT(Lines(), ElementsAre("level 2 (Court 1, level 2) ready"));
  Play({"onScoredTheShot", "onScoredTheShot"});
  // Drops the lines of level 2's play, so that the next expectation sees level 3 alone.
  Lines();
  world.Raise("onNextLevelButtonClicked");
  EXPECT_THAT(Lines(), ElementsAre("level 3 (Riverside, level 1) ready"))
      << "the next court's level is numbered on from the last";
  Play({"onMissedTheShot", "onMissedTheShot"});
  EXPECT_THAT(Lines(), ElementsAre("level 3 (Riverside, level 1) started",
                                   "level 3 (Riverside, level 1) lost: 0 baskets, 2 misses, "
                                   "2 throws"));
}

TEST_F(LevelLogTest, APauseTheOptionsTheFramesOfPlayAndClosingTheGameWriteNothing) {
  Lines();
  Play({"onScoredTheShot"});
  Lines();
  // One basket of the two required leaves the level open, so the pause and the ten seconds fall
  // within play.
  world.State().SetValue(GameState::Paused);
  world.State().SetValue(GameState::GameStarted);
  world.runner.RunSeconds(10);
  EXPECT_THAT(Lines(), IsEmpty());
  world.State().SetValue(GameState::Paused);
  world.State().SetValue(GameState::Init);
  EXPECT_THAT(Lines(), IsEmpty()) << "the options opened before the first throw, then left";
  world.State().SetValue(GameState::GameStarted);
  Lines();
  world.engine.SendAppQuit();
  world.State().SetValue(GameState::Init);  // as the menus do when the game closes
  EXPECT_THAT(Lines(), IsEmpty());
}

}  // namespace
}  // namespace hoopcraft
