/*
 * Plays levels in a DisplayWorld and checks what the main menu, the pause panel and their rows of
 * icons then show. Most tests build courts with Rules and Levels, let At save a starting position,
 * call Start, and then move the game with Play, Basket, Miss and NextLevel before reading texts,
 * sprites and punches back by scene path. Rows of icons are read as lists of fixed length, with
 * "-" for a hidden icon, so one comparison covers both how many are shown and how each looks. The
 * wording of LevelText and LevelGoal is also checked directly, with no world at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level_settings.h"
#include "platform/ui/canvas_group.h"
#include "ui/display_world.h"
#include "ui/level_goal.h"
#include "ui/level_progress.h"
#include "ui/level_text.h"
#include "ui/main_menu.h"
#include "ui/zone_progress.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using testing::DisplayWorld;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Ends in a slash so that a child's path can be appended to it; the MainMenu component itself is
// fetched with the bare prefix.
const std::string kMenu = "UI/MainMenu/";

// A `misses` of 0 stands for a level without a limit, not for one that is lost at the first miss.
Content::Level Rules(int baskets, bool inARow, int misses) {
  Content::Level level;
  level.requiredBasketCount = baskets;
  level.shouldScoreInARow = inARow;
  level.maxFailedBasketCount = misses;
  return level;
}

// Courts of the given levels, saved as being at `zone`/`level`.
std::unique_ptr<DisplayWorld> At(std::vector<std::vector<Content::Level>> courts, int zone = 1,
                                 int level = 1) {
  Content content;
  for (size_t i = 0; i < courts.size(); ++i) {
    Content::Court& court = content.courts.emplace_back();
    // Numbered from 1 like the saved zone, so zone 2 is "Court 2"; the picture checks below rely
    // on these names.
    court.name = "Court " + std::to_string(i + 1);
    court.levels = courts[i];
  }
  auto world = std::make_unique<DisplayWorld>(std::move(content));
  // Zone and level both count from 1. They are stored before the caller runs Start, which At
  // leaves to the test, so that the world starts from this position.
  world->world.Store().SaveInt(DataKeys::CurrentZone, zone);
  world->world.Store().SaveInt(DataKeys::CurrentZoneLevel, level);
  return world;
}

// Gives `count` levels with identical rules, for tests where only the number of levels in a court
// matters.
std::vector<Content::Level> Levels(int count, Content::Level rules = Rules(3, false, 3)) {
  return std::vector<Content::Level>(static_cast<size_t>(count), rules);
}

// ---- The level, the misses left and the prompt ---------------------------------------------

TEST(MainMenuTest, ShowsTheOverallLevelAndCountsTheMissesLeftDownToZero) {
  auto world = At({Levels(4), {Rules(5, false, 3), Rules(3, false, 0)}}, 2, 1);
  world->Start();
  EXPECT_EQ(world->Text(kMenu + "Level/Text"), "Level 5") << "four levels of court 1 before it";
  EXPECT_EQ(world->Text(kMenu + "MissesLeft/Count/Text"), "3");
  world->Play();
  std::vector<std::string> left;
  // One miss more than the limit of 3, so the last two entries tell a count that stops at zero
  // from one that would go on to -1.
  for (int miss = 0; miss < 4; ++miss) {
    world->Miss();
    left.push_back(world->Text(kMenu + "MissesLeft/Count/Text"));
  }
  EXPECT_THAT(left, ElementsAre("2", "1", "0", "0"));
  world->Frames(3);
  EXPECT_TRUE(world->Punched(kMenu + "MissesLeft")) << "each miss punches the group";
}

TEST(MainMenuTest, ALevelWithoutAMissLimitHidesTheMissesAndANewLevelCountsAfresh) {
  auto world = At({{Rules(3, false, 2), Rules(3, false, 0), Rules(3, false, 4)}});
  world->Start();
  world->Play();
  // Uses up one of the two misses, so the 4 expected in the third level must come from that
  // level's own limit and not from a count carried over.
  world->Miss();
  EXPECT_EQ(world->Text(kMenu + "MissesLeft/Count/Text"), "1");
  world->NextLevel();
  world->Frames(2);
  EXPECT_FALSE(world->Shown(kMenu + "MissesLeft"));
  world->Play();
  world->Miss();
  EXPECT_EQ(world->Get<MainMenu>(kMenu).RemainingShootCount(), 0) << "nothing is counted";
  world->NextLevel();
  world->Frames(2);
  EXPECT_TRUE(world->Shown(kMenu + "MissesLeft"));
  EXPECT_EQ(world->Text(kMenu + "MissesLeft/Count/Text"), "4");
}

TEST(MainMenuTest, ThePromptPulsesWhileTheLevelWaitsAndComesBackWholeInPlay) {
  auto world = At({Levels(2)});
  world->Start();
  const auto& prompt = world->Get<platform::CanvasGroup>(kMenu + "TapToPlay/Prompt");
  world->Seconds(0.5f);
  // Copied as a value because `prompt` refers to the live component, whose alpha will have changed
  // by the next comparison.
  const float halfway = prompt.alpha;
  world->Seconds(0.5f);
  EXPECT_LT(prompt.alpha, halfway) << "fading out for a second";
  // This is 1.5 s into the pulse: a second of fading out, then half a second of the way back.
  world->Seconds(0.5f);
  EXPECT_GT(prompt.alpha, 0.1f) << "and back in";
  world->Play();
  EXPECT_FALSE(world->At(kMenu + "TapToPlay").ActiveSelf());
  EXPECT_EQ(prompt.alpha, 1.0f) << "rewound to where the pulse started";
  // Only the state goes back to waiting here; the level stays the same, so the new pulse comes
  // from the state change alone.
  world->world.State().SetValue(GameState::Init);
  world->Seconds(0.5f);
  EXPECT_LT(prompt.alpha, 1.0f) << "a new pulse with the next wait";
}

// ---- The basket icons --------------------------------------------------------------------

std::vector<std::string> BasketIcons(DisplayWorld& world) {
  std::vector<std::string> icons;
  // Icons are named from 1 to 10 in the scene, while LevelProgress::IsLit counts from 0: Basket2
  // is IsLit(1).
  for (int i = 1; i <= 10; ++i) {
    const std::string icon = kMenu + "Baskets/Score/Basket" + std::to_string(i) + "/Icon";
    icons.push_back(world.Shown(icon) ? world.SpriteOf(icon) : "-");
  }
  return icons;
}

TEST(LevelProgressTest, ShowsOneIconPerRequiredBasketAndLightsThemAsBasketsAreScored) {
  auto world = At({{Rules(4, false, 5)}});
  world->Start();
  const std::string none = "basketToScore";
  const std::string lit = "basketScored";
  EXPECT_THAT(BasketIcons(*world),
              ElementsAre(none, none, none, none, "-", "-", "-", "-", "-", "-"));
  world->Play();
  world->Basket();
  world->Basket();
  EXPECT_THAT(BasketIcons(*world), ElementsAre(lit, lit, none, none, "-", "-", "-", "-", "-", "-"));
  // After two baskets the lit indexes are 0 and 1, so 1 and 2 are the two sides of the border
  // between lit and unlit.
  auto& row = world->Get<LevelProgress>(kMenu + "Baskets");
  EXPECT_TRUE(row.IsLit(1)) << "the lit look is there to read beside the picture";
  EXPECT_FALSE(row.IsLit(2));
  world->Frames(3);
  EXPECT_TRUE(world->Punched(kMenu + "Baskets/Score/Basket2/Icon")) << "the second basket's";
  EXPECT_FALSE(world->Punched(kMenu + "Baskets/Score/Basket3/Icon"));
}

TEST(LevelProgressTest, AMissInALevelToScoreInARowPutsTheIconsOut) {
  // Five misses are allowed, so the single miss below does not lose the level; the icons go out
  // because of the in-a-row rule alone.
  auto world = At({{Rules(5, true, 5)}});
  world->Start();
  world->Play();
  world->Basket();
  world->Basket();
  world->Miss();
  EXPECT_THAT(BasketIcons(*world),
              ElementsAre("basketToScore", "basketToScore", "basketToScore", "basketToScore",
                          "basketToScore", "-", "-", "-", "-", "-"));
  EXPECT_FALSE(world->Get<LevelProgress>(kMenu + "Baskets").IsLit(0));
}

TEST(LevelProgressTest, ABasketCountOfNoneOrBeyondTheRowPunchesNothing) {
  auto world = At({{Rules(10, false, 5)}});
  world->Start();
  auto& baskets = world->world.Int("scoredShootCountInCurrentLevel");
  auto& scored = world->world.engine.Assets().Get<platform::EventChannel<platform::GameObject*>>(
      "onScoredTheShot");
  // Heard after the level's rules have moved the count on (a basket of a level already won)
  // or back (a miss in a level scored in a row).
  world->Frames(1);
  world->world.State().SetValue(GameState::GameComplete);
  // The nearest counts on either side of the ten icons. Taking count - 1 as an index would give -1
  // or 10, both outside 0 to 9.
  for (const int count : {0, 11}) {
    // Raising the scored shot adds one to the count, so it is set one lower first: -1 becomes 0
    // and 10 becomes 11. The assertion below stops the test if the count did not arrive at the
    // value meant.
    baskets.SetValue(count - 1);
    scored.Raise(nullptr);
    ASSERT_EQ(baskets.Value(), count);
  }
  world->Frames(3);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(world->Punched(kMenu + "Baskets/Score/Basket" + std::to_string(i) + "/Icon"));
  }
}

// ---- The court's row -----------------------------------------------------------------------

std::vector<std::string> LevelIcons(DisplayWorld& world) {
  std::vector<std::string> icons;
  // The row has seven icons however many levels the court holds; a court of nine is read through
  // the same seven.
  for (int i = 1; i <= 7; ++i) {
    const std::string icon = kMenu + "Zone/Levels/Level" + std::to_string(i) + "/Icon";
    icons.push_back(world.Shown(icon) ? world.SpriteOf(icon) : "-");
  }
  return icons;
}

// What the row tells beside its pictures, named as the pictures are, so that the two can be
// compared.
std::vector<std::string> LevelStates(DisplayWorld& world) {
  const auto& row = world.Get<ZoneProgress>(kMenu + "Zone/Levels");
  std::vector<std::string> states;
  for (size_t i = 0; i < ZoneProgress::kLevelIconCount; ++i) {
    // A hidden icon is decided by the scene, not by StateOf, and gets the same "-" as in
    // LevelIcons so that both lists stay seven long.
    if (!world.Shown(kMenu + "Zone/Levels/Level" + std::to_string(i + 1) + "/Icon")) {
      states.push_back("-");
      continue;
    }
    // A new LevelState needs a case here: without one nothing is pushed, and the list comes out
    // shorter than the one from LevelIcons.
    switch (row.StateOf(i)) {
      case ZoneProgress::LevelState::Coming:
        states.push_back("levelComing");
        break;
      case ZoneProgress::LevelState::Current:
        states.push_back("levelCurrent");
        break;
      case ZoneProgress::LevelState::Passed:
        states.push_back("levelPassed");
        break;
      case ZoneProgress::LevelState::Failed:
        states.push_back("levelFailed");
        break;
    }
  }
  return states;
}

// One position in the round and what the row should show there. `levelCounts` has one entry per
// court, `zone` and `level` count from 1, and `icons` is expected of the pictures and of the
// states alike.
struct ZoneRowCase {
  const char* name;
  std::vector<int> levelCounts;
  int zone;
  int level;
  std::vector<std::string> icons;
  std::string current;
  std::string next;
};

TEST(ZoneProgressTest, ShowsTheCourtsLevelsAndTheCourtsPicturesAtEveryPointOfTheRound) {
  const std::string p = "levelPassed";
  const std::string c = "levelCurrent";
  const std::string n = "levelComing";
  // The next court wraps round: from the second of {5, 4} it is Court 1 again, and with the single
  // court {9} the current and the next are the same.
  const std::vector<ZoneRowCase> cases = {
      {"a court's first level", {5, 4}, 1, 1, {c, n, n, n, n, "-", "-"}, "Court 1", "Court 2"},
      {"the middle of a court", {5, 4}, 1, 3, {p, p, c, n, n, "-", "-"}, "Court 1", "Court 2"},
      {"a court's last level", {5, 4}, 1, 5, {p, p, p, p, c, "-", "-"}, "Court 1", "Court 2"},
      {"the last court, before the round wraps to the first",
       {5, 4},
       2,
       4,
       {p, p, p, c, "-", "-", "-"},
       "Court 2",
       "Court 1"},
      {"a long court shows its first seven",
       {9},
       1,
       6,
       {p, p, p, p, p, c, n},
       "Court 1",
       "Court 1"},
      {"beyond the seventh, all seven are passed",
       {9},
       1,
       8,
       {p, p, p, p, p, p, p},
       "Court 1",
       "Court 1"},
  };
  for (const ZoneRowCase& each : cases) {
    SCOPED_TRACE(each.name);
    std::vector<std::vector<Content::Level>> courts;
    for (int count : each.levelCounts) courts.push_back(Levels(count));
    // Each case needs a world of its own, since the position is saved before Start.
    auto world = At(courts, each.zone, each.level);
    world->Start();
    EXPECT_THAT(LevelIcons(*world), ElementsAreArray(each.icons));
    EXPECT_THAT(LevelStates(*world), ElementsAreArray(each.icons));
    // A court's sprite is named "court:" followed by the court's name, which is how the picture is
    // tied to the right court.
    EXPECT_EQ(world->SpriteOf(kMenu + "Zone/Current"), "court:" + each.current);
    EXPECT_EQ(world->SpriteOf(kMenu + "Zone/Next"), "court:" + each.next);
  }
}

TEST(ZoneProgressTest, ALevelsEndTurnsItsIconPassedOrFailedWithAPunch) {
  for (const std::string& end : {GameState::GameComplete, GameState::GameOver}) {
    SCOPED_TRACE(end);
    auto world = At({Levels(5)}, 1, 3);
    world->Start();
    world->Play();
    // The end is set as a state, without any shots, so the position stays at level 3 of 5: two
    // levels before it are passed, two after it are still coming, and only its own icon may change
    // and punch.
    world->world.State().SetValue(end);
    const std::string icon = end == GameState::GameComplete ? "levelPassed" : "levelFailed";
    EXPECT_THAT(LevelIcons(*world), ElementsAre("levelPassed", "levelPassed", icon, "levelComing",
                                                "levelComing", "-", "-"));
    EXPECT_EQ(LevelStates(*world), LevelIcons(*world));
    world->Frames(3);
    EXPECT_TRUE(world->Punched(kMenu + "Zone/Levels/Level3/Icon"));
    EXPECT_FALSE(world->Punched(kMenu + "Zone/Levels/Level2/Icon"));
  }
}

TEST(ZoneProgressTest, TheNextCourtBringsItsPictureAndAFreshRow) {
  // The saved level is the last of Court 1, so a single NextLevel crosses into Court 2, whose
  // three levels then fill the row from the start.
  auto world = At({Levels(2), Levels(3), Levels(1)}, 1, 2);
  world->Start();
  world->NextLevel();
  world->Frames(2);
  EXPECT_EQ(world->SpriteOf(kMenu + "Zone/Current"), "court:Court 2");
  EXPECT_EQ(world->SpriteOf(kMenu + "Zone/Next"), "court:Court 3");
  EXPECT_THAT(LevelIcons(*world),
              ElementsAre("levelCurrent", "levelComing", "levelComing", "-", "-", "-", "-"));
}

// ---- The level as text, the goal and the court's name --------------------------------------

TEST(LevelTextTest, EveryPlaceHolderReadsTheLevelWithAtLeastTwoDigits) {
  using DefaultNamespace::LevelText;
  // Padding only widens: 5 becomes "05", while 123 keeps all its digits.
  EXPECT_EQ(LevelText::Format("LEVEL {0}", 5), "LEVEL 05");
  EXPECT_EQ(LevelText::Format("LEVEL {0}", 12), "LEVEL 12");
  EXPECT_EQ(LevelText::Format("LEVEL {0}", 123), "LEVEL 123");
  EXPECT_EQ(LevelText::Format("{0} of {0}", 7), "07 of 07");
  EXPECT_EQ(LevelText::Format("{0", 7), "{0") << "only the whole place holder";
  EXPECT_EQ(LevelText::Format("PAUSED", 7), "PAUSED");
}

TEST(LevelTextTest, ThePausePanelNamesTheLevelAndFollowsIt) {
  auto world = At({Levels(3)}, 1, 2);
  world->Start();
  world->Click(kMenu + "Pause");
  EXPECT_EQ(world->Text("UI/PauseMenu/Level"), "LEVEL 02");
  // The panel is already open and no frame is run before the next check, so the text has to follow
  // the variable's change itself. The value need not be a real level; this court has only three.
  world->world.Int("currentLevel").SetValue(14);
  EXPECT_EQ(world->Text("UI/PauseMenu/Level"), "LEVEL 14");
}

TEST(LevelGoalTest, SaysWhatTheLevelAsks) {
  // The cases cover the three wordings of the limit: several misses, exactly one in the singular,
  // and 0 as no limit.
  struct Case {
    Content::Level rules;
    const char* goal;
  } cases[] = {
      {Rules(3, false, 5), "Score 3 \u00b7 5 misses allowed"},
      {Rules(4, true, 1), "Score 4 in a row \u00b7 1 miss allowed"},
      {Rules(6, true, 0), "Score 6 in a row \u00b7 no miss limit"},
  };
  for (const Case& each : cases) {
    // Describe takes LevelSettings while Rules builds a Content::Level, so the fields it needs are
    // copied over one by one.
    LevelSettings level;
    level.requiredBasketCount = each.rules.requiredBasketCount;
    level.shouldScoreInARow = each.rules.shouldScoreInARow;
    level.maxFailedBasketCount = each.rules.maxFailedBasketCount;
    EXPECT_EQ(LevelGoal::Describe(level), each.goal);
  }
}

TEST(LevelGoalTest, TheCourtIsNamedOnlyAtItsFirstLevel) {
  auto world = At({{Rules(3, false, 5), Rules(4, true, 2)}, Levels(1)});
  world->Start();
  EXPECT_EQ(world->Text(kMenu + "Goal/Text"), "Score 3 \u00b7 5 misses allowed");
  EXPECT_TRUE(world->Shown(kMenu + "CourtName"));
  EXPECT_EQ(world->Text(kMenu + "CourtName/Text"), "Court 1");
  world->NextLevel();
  world->Frames(2);
  EXPECT_EQ(world->Text(kMenu + "Goal/Text"), "Score 4 in a row \u00b7 2 misses allowed");
  EXPECT_FALSE(world->Shown(kMenu + "CourtName"));
  // Court 1 has two levels, so this second step leads to the first level of Court 2 and the name
  // has to appear again.
  world->NextLevel();
  world->Frames(2);
  EXPECT_TRUE(world->Shown(kMenu + "CourtName"));
  EXPECT_EQ(world->Text(kMenu + "CourtName/Text"), "Court 2");
}

}  // namespace
}  // namespace hoopcraft
