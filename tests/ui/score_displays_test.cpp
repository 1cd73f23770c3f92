/*
 * Checks the displays that react to shots: the score texts, the row of health items, the accuracy
 * percentages and the word over the hoop. With builds and starts a world of one court; the tests
 * then raise shots, through Basket and Miss or straight on the event channels, and read texts,
 * tints and scales back. Several displays react after a delay or over time, so the seconds run
 * between a shot and a check are part of what is tested.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/shared/event_channel.h"
#include "ui/current_score.h"
#include "ui/display_world.h"
#include "ui/health_ui.h"
#include "ui/shot_callout.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;
using testing::DisplayWorld;
using ::testing::ElementsAre;

const std::string kHoop = "Game/Courts/Court1/Turntable/Hoop/";
const std::string kBeside = "Game/Courts/Court1/HoopDisplays/";

// Leaves the in-a-row rule at its default; no test here sets it.
Content::Level Rules(int baskets, int misses) {
  Content::Level level;
  level.requiredBasketCount = baskets;
  level.maxFailedBasketCount = misses;
  return level;
}

// Returns a world that is already started, so tests go straight to Play; anything that must be in
// place before Start cannot be set through this helper.
std::unique_ptr<DisplayWorld> With(std::vector<Content::Level> levels) {
  Content content;
  Content::Court& court = content.courts.emplace_back();
  court.name = "Park";
  court.levels = std::move(levels);
  auto world = std::make_unique<DisplayWorld>(std::move(content));
  world->Start();
  return world;
}

// ---- The score -----------------------------------------------------------------------------

TEST(CurrentScoreTest, TheFirstTextHasThePrefixAndTwoDigitsLaterOnesTheBareNumber) {
  CurrentScore score;
  EXPECT_EQ(score.GenerateText(0), "00");
  EXPECT_EQ(score.GenerateText(7), "07");
  EXPECT_EQ(score.GenerateText(12), "12");
  score.scoreTextPrefix = "SCORE ";
  EXPECT_EQ(score.GenerateText(3), "SCORE 03");

  auto world = With({Rules(9, 1)});
  world->Play();
  // Set while the panel is still closed, so 3 is what its first text shows, as "03". The change to
  // 4 further down comes with the panel open and is written bare.
  world->world.Int("currentScore").SetValue(3);
  world->Miss();  // the level is lost: its panel opens a second later
  world->Seconds(1.1f);
  ASSERT_TRUE(world->Shown("UI/GameOverMenu"));
  const std::string label = "UI/GameOverMenu/Stats/Score/Value";
  EXPECT_EQ(world->Text(label), "03");
  world->world.Int("currentScore").SetValue(4);
  EXPECT_EQ(world->Text(label), "4");
}

TEST(GamePlayScoreTest, TheBoardShowsTheScoreFromTheFirstBasketAndPunchesEachChange) {
  auto world = With({Rules(5, 3)});
  auto& text = world->Get<platform::TextMesh>(kHoop + "Score");
  EXPECT_EQ(text.text, "") << "nothing is written before the first change";
  world->Play();
  world->Basket();
  EXPECT_EQ(text.text, "1");
  world->Frames(10);
  ASSERT_TRUE(world->Punched(kHoop + "Score"));
  // A second basket in the middle of the punch cuts it short and starts a new one.
  world->Basket();
  EXPECT_EQ(text.text, "2");
  // No frame has run since the second basket, so this is the scale from which the new punch
  // starts.
  EXPECT_EQ(world->ScaleOf(kHoop + "Score"), glm::vec3(1)) << "the first punch rewound";
  world->Frames(3);
  EXPECT_TRUE(world->Punched(kHoop + "Score"));
  world->Seconds(1.1f);
  EXPECT_EQ(world->ScaleOf(kHoop + "Score"), glm::vec3(1)) << "a punch ends at rest";
}

// ---- The health row ------------------------------------------------------------------------

std::vector<std::string> Items(DisplayWorld& world) {
  std::vector<std::string> items;
  for (int i = 1; i <= 5; ++i) {
    const std::string path = kBeside + "Health/Item" + std::to_string(i);
    if (!world.Shown(path)) {
      items.push_back("-");
      continue;
    }
    const glm::vec4 tint = world.Get<platform::SpriteRenderer>(path).color;
    // Lit is exactly untinted white, so any change of tint ends it. Of the rest, an alpha below
    // 0.6 counts as dark and anything else as fading: white at alpha 0.8 is "fading", at 0.5 it is
    // "dark".
    items.push_back(tint == glm::vec4(1) ? "lit" : tint.a < 0.6f ? "dark" : "fading");
  }
  return items;
}

TEST(HealthUiTest, EachMissDarkensAnItemFromTheEndAndANewStartRestoresThem) {
  auto world = With({Rules(9, 3), Rules(9, 5)});
  EXPECT_THAT(Items(*world), ElementsAre("lit", "lit", "lit", "-", "-"))
      << "as many items as the level allows misses, out of the most any level allows";
  EXPECT_EQ(world->world.Int("allowedMissingShootCount").Value(), 3);
  world->Play();
  world->Miss();
  // The checks fall at 0.25, 0.55 and 0.85 s after the miss: before the fade starts at 0.3 s, in
  // the middle of it, and after it ends at 0.8 s.
  world->Seconds(0.25f);
  EXPECT_THAT(Items(*world), ElementsAre("lit", "lit", "lit", "-", "-")) << "0.3 s after the miss";
  const auto& row = world->Get<HealthUi>(kBeside + "Health");
  // Indexes count from 0 and go from the end: with a limit of 3, the first miss takes index 2,
  // which is Item3.
  EXPECT_TRUE(row.IsMissed(2)) << "told at once, for whatever shows it beside the tint";
  EXPECT_FALSE(row.IsMissed(1));
  world->Seconds(0.3f);
  EXPECT_THAT(Items(*world), ElementsAre("lit", "lit", "fading", "-", "-")) << "over 0.5 s";
  world->Seconds(0.3f);
  EXPECT_THAT(Items(*world), ElementsAre("lit", "lit", "dark", "-", "-"));
  world->Miss();
  world->Miss();  // the third: the level is lost
  world->Seconds(0.9f);
  EXPECT_THAT(Items(*world), ElementsAre("dark", "dark", "dark", "-", "-"));
  world->world.Raise("onRestartLevelButtonClicked");
  world->Seconds(0.9f);
  EXPECT_THAT(Items(*world), ElementsAre("lit", "lit", "lit", "-", "-"));
  EXPECT_FALSE(row.IsMissed(2));
}

TEST(HealthUiTest, TheRowFollowsTheLevelsMissLimitAndAMissBeyondItChangesNothing) {
  auto world = With({Rules(9, 2), Rules(9, 0), Rules(9, 5)});
  world->Play();
  world->Miss();
  world->Miss();
  world->Seconds(0.9f);
  EXPECT_THAT(Items(*world), ElementsAre("dark", "dark", "-", "-", "-"));
  world->NextLevel();
  world->Seconds(0.9f);
  EXPECT_THAT(Items(*world), ElementsAre("-", "-", "-", "-", "-")) << "no miss limit, no row";
  world->Play();
  // With a limit of 0 there is no item for this miss to take, and the next level must still open
  // with all five lit.
  world->Miss();
  world->NextLevel();
  world->Seconds(0.9f);
  EXPECT_THAT(Items(*world), ElementsAre("lit", "lit", "lit", "lit", "lit"));
  EXPECT_EQ(world->world.Int("allowedMissingShootCount").Value(), 5);
}

// ---- Accuracy ------------------------------------------------------------------------------

// Throws that end the level: `baskets` of them scored, then misses up to the limit.
void Throws(DisplayWorld& world, int baskets, int misses) {
  // The baskets come first because the last allowed miss ends the level. Each throw raises onShoot
  // before its outcome, so 1 basket and 7 misses make 8 shots. `misses` has to match the level's
  // limit for the level to end on the last throw.
  for (int i = 0; i < baskets + misses; ++i) {
    world.world.Throw("onShoot");
    world.world.Throw(i < baskets ? "onScoredTheShot" : "onMissedTheShot");
  }
}

TEST(ShootingStatsTest, TheGameOverCardShowsBothPercentagesRoundedHalfToEven) {
  auto world = With({Rules(9, 7), Rules(9, 3)});
  const std::string level = "UI/GameOverMenu/Stats/Level/Value";
  const std::string allTime = "UI/GameOverMenu/Stats/AllTime/Value";
  world->Play();
  Throws(*world, 1, 7);  // 1 of 8: 12.5
  world->Seconds(1.1f);
  // Rounding halves up would give 13 here and 63 for the second level, so these two values pin the
  // rule; 37.5 becomes 38 either way.
  EXPECT_EQ(world->Text(level), "12");
  EXPECT_EQ(world->Text(allTime), "12");

  // The level's count begins again while the all-time one goes on: 1 + 5 baskets out of 8 + 8
  // shots.
  world->world.Raise("onNextLevelButtonClicked");
  world->Play();
  Throws(*world, 5, 3);  // 5 of 8: 62.5; all time 6 of 16: 37.5
  world->Seconds(1.1f);
  ASSERT_TRUE(world->Shown("UI/GameOverMenu"));
  EXPECT_EQ(world->Text(level), "62");
  EXPECT_EQ(world->Text(allTime), "38");
}

// ---- The word over the hoop ----------------------------------------------------------------

TEST(ShotCalloutTest, SaysSwishForACleanBasketPlusOneForAnyOtherAndMissThenFades) {
  auto world = With({Rules(9, 9)});
  auto& text = world->Get<platform::TextMesh>(kBeside + "Callout");
  // Raised directly so that each event can carry a chosen ball.
  auto channel = [&](const char* name) -> platform::EventChannel<GameObject*>& {
    return world->world.engine.Assets().Get<platform::EventChannel<GameObject*>>(name);
  };
  // Two balls are in the air together, so a rim touch by the first must not cost the second its
  // swish.
  GameObject& first = world->world.engine.CreateObject("BallA");
  GameObject& second = world->world.engine.CreateObject("BallB");
  world->Play();
  channel("onShoot").Raise(&first);
  channel("onShoot").Raise(&second);
  channel("onBallHitToTheRim").Raise(&first);
  channel("onScoredTheShot").Raise(&first);
  EXPECT_EQ(text.text, ShotCallout::kBasket);
  channel("onScoredTheShot").Raise(&second);
  EXPECT_EQ(text.text, ShotCallout::kSwish) << "the other ball touched neither rim nor board";
  // The same ball thrown again starts clean; the board counts like the rim.
  channel("onShoot").Raise(&first);
  channel("onBallHitToTheBackboard").Raise(&first);
  channel("onScoredTheShot").Raise(&first);
  EXPECT_EQ(text.text, ShotCallout::kBasket);
  channel("onShoot").Raise(&second);
  channel("onMissedTheShot").Raise(&second);
  EXPECT_EQ(text.text, ShotCallout::kMiss);
  // Read at 0.9, 1.1 and 1.4 s after the miss: fully shown, fading, and finished with the text
  // emptied.
  world->Seconds(0.9f);
  EXPECT_EQ(text.color.a, 1.0f) << "shown for a second";
  world->Seconds(0.2f);
  EXPECT_LT(text.color.a, 1.0f) << "then faded";
  world->Seconds(0.3f);
  EXPECT_EQ(text.text, "");
}

}  // namespace
}  // namespace hoopcraft
