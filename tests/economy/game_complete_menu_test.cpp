/*
 * Wins levels and follows the panel that comes up afterwards, with its coins, its reward bar and
 * the object that a full bar unlocks. Winning means setting the state and running a second; from
 * there the bar rises a point a frame to its target, and a full bar offers the reward. Taking the
 * reward saves at once, while progress and coins are settled by the time the panel has closed, by
 * its button or by a change of state. The panel picks up saved progress after a win, so a test can
 * write a starting value once the world has loaded.
 */
#include "economy/game_complete_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "economy/economy_world.h"
#include "platform/input/keyboard.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using testing::EconomyWorld;
using ::testing::ElementsAre;

constexpr const char* kPanel = "UI/GameCompleteMenu";

Content WithRewardStep(int32_t step) {
  Content content = EconomyWorld::Standard();
  // The step is a starting value, so it has to be in the content before the world is built. The
  // bar's target is the progress plus this step, at most 100.
  content.startingValues["rewardStepOnEachLevel"] = step;
  return content;
}

// The level-complete panel as a player meets it: a level won, the panel a second later. Every
// tick of the bar is noted as "<progress> <text> <fill>", and the reward and coin channels too.
class GameCompleteMenuTest : public ::testing::Test {
 protected:
  // Takes the content as an argument so that a derived fixture can choose another step before the
  // world exists.
  explicit GameCompleteMenuTest(Content content = WithRewardStep(20)) : world(content) {}

  void SetUp() override {
    world.LoadAndStart();
    auto& assets = world.engine.Assets();
    // The subscriptions are kept in _watches for the life of the fixture. The events list they
    // write to is declared before them, so it is destroyed after them.
    _watches.push_back(assets.Get<platform::EventChannel<void>>("onRewardOpened").Observe([this] {
      events.push_back("opened");
    }));
    _watches.push_back(assets.Get<platform::EventChannel<void>>("onRewardPicked").Observe([this] {
      events.push_back("picked");
    }));
    _watches.push_back(
        assets.Get<platform::EventChannel<int32_t>>("onCoinPicked").Observe([this](int32_t coins) {
          events.push_back("coins " + std::to_string(coins));
        }));
  }

  GameCompleteMenu& Menu() { return world.Get<GameCompleteMenu>(kPanel); }
  platform::GameObject& At(const std::string& child) {
    return world.At(std::string(kPanel) + "/" + child);
  }
  std::string Text(const std::string& child) {
    return world.Get<platform::TextLabel>(std::string(kPanel) + "/" + child).text;
  }
  float Fill() {
    return world.Get<platform::Image>(std::string(kPanel) + "/RewardProgress/Bar/Fill")
        .FillAmount();
  }
  int32_t Progress() { return world.Int("currentRewardProgress").Value(); }

  // Wins the level and waits for the panel.
  void WinALevel() {
    world.State().SetValue(GameState::GameStarted);
    world.State().SetValue(GameState::GameComplete);
    // The panel opens about a second after the win. The run ends before the bar has moved, so
    // tests can still read its starting value.
    world.runner.RunSeconds(1);
    ASSERT_TRUE(world.At(kPanel).ActiveInHierarchy());
  }
  // The bar frame by frame until it stops.
  std::vector<int32_t> CountUp() {
    std::vector<int32_t> seen;
    // The bar can gain at most 100 points, one a frame, so 200 frames are ample, and a bar that
    // never stops cannot hang the test.
    for (int frame = 0; frame < 200 && Menu().IsCountingUp(); ++frame) {
      world.runner.Step();
      // A frame that changes nothing adds no entry, so the size of the result is the number of
      // different values the bar passed through.
      if (seen.empty() || seen.back() != Progress()) seen.push_back(Progress());
    }
    return seen;
  }
  void Click(const std::string& child) {
    // Click returns false for a button that cannot be pressed, which is reported here with the
    // child's name; the frame after it lets the panel react.
    ASSERT_TRUE(world.Get<platform::Button>(std::string(kPanel) + "/" + child).Click()) << child;
    world.runner.Step();
  }
  void NextLevel() { Click("NextLevel"); }

  EconomyWorld world;
  std::vector<std::string> events;

 private:
  std::vector<platform::Subscription> _watches;
};

TEST_F(GameCompleteMenuTest, ThePanelNamesTheLevelJustWonAndTheCoinsItsButtonPays) {
  world.Int("currentLevel").SetValue(4);
  WinALevel();
  EXPECT_EQ(Text("Title"), "LEVEL 4 COMPLETE");
  EXPECT_EQ(Text("NextLevel/Coins/Text"), "10");
  EXPECT_EQ(Text("RewardProgress/Bar/Percent"), "0") << "the bare number before the count-up";
  EXPECT_FALSE(At("GetReward").ActiveSelf());
  EXPECT_TRUE(At("RewardProgress").ActiveSelf());
  EXPECT_FALSE(At("RewardObject").ActiveSelf());
}

TEST_F(GameCompleteMenuTest, AStepOfTwentyFillsTheBarInFiveLevelsAPointAFrame) {
  std::vector<int32_t> saved;
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    WinALevel();
    // On the second level, for example, from is 20, the ticks run from 21 to 40, and 40 is saved
    // on leaving. The fifth goes from 80 to 100, which brings up the reward button.
    const int32_t from = Progress();
    const std::vector<int32_t> ticks = CountUp();
    ASSERT_EQ(ticks.size(), 20u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], from + 1 + static_cast<int>(i));
    // Once the bar has counted, the text carries a percent sign in front of the number, so the
    // first level ends on %20.
    EXPECT_EQ(Text("RewardProgress/Bar/Percent"), "%" + std::to_string(Progress()));
    EXPECT_FLOAT_EQ(Fill(), Progress() / 100.0f);
    EXPECT_EQ(At("GetReward").ActiveSelf(), level == 5);
    NextLevel();
    // Read only after the panel has closed, as the bar's progress is saved on leaving.
    saved.push_back(world.Store().LoadInt(DataKeys::CurrentRewardProgress, -1));
  }
  EXPECT_THAT(saved, ElementsAre(20, 40, 60, 80, 0)) << "a full bar left untaken is lost";
  EXPECT_EQ(std::count(events.begin(), events.end(), "opened"), 1);
}

TEST_F(GameCompleteMenuTest, FromNinetyTheBarStopsAtAHundredPunchesTheGiftAndOpensTheRewardOnce) {
  world.Store().SaveInt(DataKeys::CurrentRewardProgress, 90);
  WinALevel();
  // 90 + 20 would be 110, so the target is cut to 100.
  EXPECT_EQ(Menu().TargetProgress(), 100);
  EXPECT_EQ(Text("RewardProgress/Bar/Percent"), "90");
  platform::GameObject& gift = At("RewardProgress/Gift");
  std::vector<int32_t> ticks;
  bool punchedBeforeTheTop = false;
  // Ten frames take the bar from 90 to 100, which is ticks[9]; the other twenty must leave it
  // there.
  for (int frame = 0; frame < 30; ++frame) {
    world.runner.Step();
    ticks.push_back(Progress());
    // The gift's scale may leave 1 only once the bar is full, so a change seen below 100 is
    // remembered for the check after the loop.
    if (Progress() < 100 && gift.GetTransform().LocalScale() != glm::vec3(1)) {
      punchedBeforeTheTop = true;
    }
  }
  EXPECT_EQ(ticks.front(), 91);
  EXPECT_EQ(ticks[9], 100);
  EXPECT_EQ(ticks.back(), 100);
  EXPECT_FALSE(punchedBeforeTheTop);
  EXPECT_NE(gift.GetTransform().LocalScale(), glm::vec3(1)) << "the gift swings";
  EXPECT_TRUE(At("GetReward").ActiveSelf());
  EXPECT_THAT(events, ElementsAre("opened"));
  world.runner.RunSeconds(2);
  EXPECT_EQ(gift.GetTransform().LocalScale(), glm::vec3(1)) << "and comes to rest";
}

TEST_F(GameCompleteMenuTest, TakingTheRewardMakesTheNextObjectTheOneThrownAndShowsItTurning) {
  world.Store().SaveInt(DataKeys::CurrentRewardProgress, 90);
  WinALevel();
  CountUp();
  Click("GetReward");
  auto& list = world.engine.Assets().Get<platform::ValueList<platform::ObjectRef>>("rewardObjects");
  // The index counts from 0, so 1 is the second object of the list. The object to be thrown has to
  // change together with the index, as both stand for the same choice.
  EXPECT_EQ(world.Int("currentRewardObjectIndex").Value(), 1);
  EXPECT_EQ(world.Var<platform::ObjectRef>("shootingObject").Value(), list.Get(1));
  EXPECT_EQ(Progress(), 0);
  // Both values are in the store while the panel is still open, so quitting at this point loses
  // neither the new object nor the emptied bar.
  EXPECT_EQ(world.Store().LoadInt(DataKeys::CurrentRewardObjectIndex, -1), 1);
  EXPECT_EQ(world.Store().LoadInt(DataKeys::CurrentRewardProgress, -1), 0);
  EXPECT_FALSE(At("GetReward").ActiveSelf());
  EXPECT_FALSE(At("RewardProgress").ActiveSelf());
  EXPECT_TRUE(At("RewardObject").ActiveSelf());
  EXPECT_EQ(Text("RewardObject/Caption"), "VOLLEYBALL UNLOCKED!");
  EXPECT_THAT(events, ElementsAre("opened", "picked"));

  platform::GameObject* shown = Menu().RewardObjectInstance();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Parent(), &At("RewardObject/Placeholder"));
  EXPECT_EQ(shown->GetTransform().LocalPosition(), glm::vec3(0));
  // The copy is of an object meant for throwing. With gravity it would fall out of its place, and
  // with a collider it could strike things on the court, so both are off while it is on show.
  EXPECT_FALSE(shown->GetComponent<platform::RigidBody>()->UseGravity());
  EXPECT_FALSE(shown->GetComponent<platform::Collider>()->Enabled()) << "nothing on the court";
  const glm::quat before = shown->GetTransform().Rotation();
  world.runner.RunSeconds(1);
  EXPECT_EQ(shown->GetTransform().LocalPosition(), glm::vec3(0)) << "it stays in place";
  EXPECT_NE(shown->GetTransform().Rotation(), before) << "turning";
  // After a second on show, the copy must not have been counted as a missed throw.
  EXPECT_EQ(world.Int("missedShootCountInCurrentLevel").Value(), 0);

  // Kept as a reference that turns empty on destruction, since the plain pointer would dangle once
  // the panel has closed.
  const platform::ObjectRef copy = shown->Ref();
  NextLevel();
  world.runner.Step();
  EXPECT_EQ(copy.Get(), nullptr) << "gone with the panel";
}

TEST_F(GameCompleteMenuTest, EnterTakesTheOfferedRewardAndThenGoesOnToTheNextLevel) {
  world.Store().SaveInt(DataKeys::CurrentRewardProgress, 90);
  WinALevel();
  CountUp();
  auto& keys = *world.engine.Service<platform::Keyboard>();
  // The same key has two meanings: while a reward is on offer it takes the reward, and otherwise
  // it goes on to the next level. Only the second press leaves the panel, which brings the coins
  // from 50 to 60.
  keys.ScriptPress(platform::Key::Enter);
  world.runner.Step();
  EXPECT_EQ(world.Int("currentRewardObjectIndex").Value(), 1) << "the reward, not the next level";
  EXPECT_EQ(world.State().Value(), GameState::GameComplete);
  keys.ScriptPress(platform::Key::Enter);
  world.runner.Step();
  EXPECT_EQ(world.State().Value(), GameState::Init);
  EXPECT_EQ(world.Coins(), 60);
}

TEST_F(GameCompleteMenuTest, OnceTheLastObjectIsUnlockedFurtherRewardsStayOnItAndResetTheBar) {
  // Index 5 is the last of the list, so it can go no further. The bar still fills, as 95 + 20 is
  // cut to 100, and the reward is offered all the same.
  world.Store().SaveInt(DataKeys::CurrentRewardObjectIndex, 5);
  world.Store().SaveInt(DataKeys::CurrentRewardProgress, 95);
  WinALevel();
  CountUp();
  Click("GetReward");
  EXPECT_EQ(world.Int("currentRewardObjectIndex").Value(), 5);
  EXPECT_EQ(Progress(), 0);
  EXPECT_EQ(Text("RewardObject/Caption"), "GOLDEN BALL UNLOCKED!");
}

TEST_F(GameCompleteMenuTest, ASavedIndexBeyondTheListIsPlayedAsTheLastObjectAndTheSaveIsKept) {
  world.Store().SaveInt(DataKeys::CurrentRewardObjectIndex, 40);
  WinALevel();
  // 40 is brought down to 5 for play, but that lower value is not written back, so the store still
  // holds 40 after the level.
  EXPECT_EQ(world.Int("currentRewardObjectIndex").Value(), 5);
  NextLevel();
  EXPECT_EQ(world.Store().LoadInt(DataKeys::CurrentRewardObjectIndex, -1), 40);
}

TEST_F(GameCompleteMenuTest, EachPressOfTheNextLevelButtonPaysTheLevelsCoinsOnceAndSavesThem) {
  // The first 50 coins plus 10 for the level give 60, and the next level gives 70; a double
  // payment would already show as 70 on the first pass.
  for (const int32_t expected : {60, 70}) {
    WinALevel();
    NextLevel();
    EXPECT_EQ(world.Coins(), expected);
    EXPECT_EQ(world.Store().LoadInt(DataKeys::CoinCount, -1), expected);
    EXPECT_EQ(world.State().Value(), GameState::Init) << "and the next level is loaded";
  }
  EXPECT_THAT(events, ElementsAre("coins 10", "coins 10"));
  EXPECT_FALSE(world.Get<platform::Button>(std::string(kPanel) + "/NextLevel").Click())
      << "the closed panel's button pays nothing";
  EXPECT_EQ(world.Coins(), 70);
}

TEST_F(GameCompleteMenuTest, ClosedWithoutItsButtonThePanelSavesWhereTheBarHadGotAndPaysOnce) {
  WinALevel();
  world.runner.Step(7);
  // Changing the state closes the panel without a click. Seven frames at a point each have brought
  // the bar to 7 of its 20, and that is saved rather than the target; the level's 10 coins are
  // paid all the same.
  world.State().SetValue(GameState::Init);
  world.runner.Step();
  EXPECT_EQ(world.Store().LoadInt(DataKeys::CurrentRewardProgress, -1), 7);
  EXPECT_EQ(world.Coins(), 60);
  EXPECT_EQ(world.Store().LoadInt(DataKeys::CoinCount, -1), 60);
  EXPECT_THAT(events, ElementsAre("coins 10"));
}

// The step is fixed when the content is built, before a test body runs, so a step of 0 needs a
// fixture of its own.
class RewardStepZeroTest : public GameCompleteMenuTest {
 protected:
  RewardStepZeroTest() : GameCompleteMenuTest(WithRewardStep(0)) {}
};

TEST_F(RewardStepZeroTest, AStepOfZeroMovesNothingAndPunchesNothing) {
  world.Store().SaveInt(DataKeys::CurrentRewardProgress, 30);
  WinALevel();
  // The target equals the starting 30, so thirty frames must pass without a tick, a percent sign
  // in the text or an event.
  world.runner.Step(30);
  EXPECT_EQ(Progress(), 30);
  EXPECT_EQ(Text("RewardProgress/Bar/Percent"), "30");
  EXPECT_EQ(At("RewardProgress/Gift").GetTransform().LocalScale(), glm::vec3(1));
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace hoopcraft
