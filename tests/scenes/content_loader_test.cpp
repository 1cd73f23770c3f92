#include "scenes/content_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(ContentLoaderTest, TheBuiltInContentIsAValidProgression) {
  const ContentLoader::Result result = ContentLoader::BuiltIn();
  ASSERT_THAT(result.faults, IsEmpty());
  const Content& content = result.content;
  ASSERT_GE(content.courts.size(), 3u);
  std::set<int32_t> baskets;
  std::set<int32_t> limits;
  int inARow = 0;
  for (const Content::Court& court : content.courts) {
    EXPECT_FALSE(court.name.empty());
    EXPECT_GE(court.levels.size(), 5u) << court.name;
    EXPECT_LE(court.levels.size(), 7u) << court.name;
    for (const Content::Level& level : court.levels) {
      baskets.insert(level.requiredBasketCount);
      limits.insert(level.maxFailedBasketCount);
      inARow += level.shouldScoreInARow ? 1 : 0;
    }
  }
  EXPECT_EQ(*baskets.begin(), 3);
  EXPECT_EQ(*baskets.rbegin(), 10);
  EXPECT_TRUE(limits.contains(0) && limits.contains(1) && limits.contains(5));
  EXPECT_EQ(*limits.rbegin(), 5);
  EXPECT_GE(inARow, 2);
  // The first level is the easiest and the last the hardest of the run.
  EXPECT_EQ(content.courts.front().levels.front().requiredBasketCount, 3);
  EXPECT_EQ(content.courts.back().levels.back().requiredBasketCount, 10);
}

TEST(ContentLoaderTest, ReadsCourtsLevelsDefaultsAndStartingValues) {
  const auto result = ContentLoader::Parse(R"({
    "courts": [
      {"name": "Park", "levels": [{"requiredBasketCount": 4, "shouldScoreInARow": true,
                                   "maxFailedBasketCount": 0}, {}]},
      {"name": "Pier", "levels": [{"maxFailedBasketCount": 2}]}
    ],
    "assets": {"allowedMissingShootCount": 4, "ballLifeTime": 3, "rotationSpeed": [1, 2.5, 0],
               "isVibrationEnabled": false, "gameState": "Paused"}
  })");
  ASSERT_THAT(result.faults, IsEmpty());
  const Content& content = result.content;
  ASSERT_EQ(content.courts.size(), 2u);
  EXPECT_EQ(content.courts[0].name, "Park");
  const Content::Level& first = content.courts[0].levels[0];
  EXPECT_EQ(first.requiredBasketCount, 4);
  EXPECT_TRUE(first.shouldScoreInARow);
  EXPECT_EQ(first.maxFailedBasketCount, 0);
  const Content::Level& defaults = content.courts[0].levels[1];
  EXPECT_EQ(defaults.requiredBasketCount, 3);
  EXPECT_FALSE(defaults.shouldScoreInARow);
  EXPECT_EQ(defaults.maxFailedBasketCount, 3);
  EXPECT_EQ(content.courts[1].levels[0].maxFailedBasketCount, 2);
  const auto& values = content.startingValues;
  EXPECT_EQ(std::get<int32_t>(values.at("allowedMissingShootCount")), 4);
  EXPECT_EQ(std::get<float>(values.at("ballLifeTime")), 3.0f);
  EXPECT_EQ(std::get<glm::vec3>(values.at("rotationSpeed")), glm::vec3(1, 2.5f, 0));
  EXPECT_FALSE(std::get<bool>(values.at("isVibrationEnabled")));
  EXPECT_EQ(std::get<std::string>(values.at("gameState")), "Paused");
}

struct FaultCase {
  const char* name;
  const char* json;
  std::vector<std::string> faults;
};

TEST(ContentLoaderTest, EveryFaultIsReportedWithItsPath) {
  const std::vector<FaultCase> cases = {
      {"not an object", "[1, 2]", {"content: must be an object with \"courts\", not [1,2]"}},
      {"no courts", "{}", {"courts: missing; the game needs at least one court"}},
      {"courts not a list",
       R"({"courts": {"name": "x"}})",
       {"courts: must be a list of courts, not {\"name\":\"x\"}"}},
      {"no court", R"({"courts": []})", {"courts: holds no court; the game needs at least one"}},
      {"court not an object",
       R"({"courts": ["Park"]})",
       {"courts[0]: must be an object with a name and levels, not \"Park\""}},
      {"court without name or levels",
       R"({"courts": [{}]})",
       {"courts[0].name: missing; every court has a name",
        "courts[0].levels: missing; a court needs at least one level"}},
      {"empty name, no level",
       R"({"courts": [{"name": "", "levels": []}]})",
       {"courts[0].name: must be a non-empty text, not \"\"",
        "courts[0].levels: holds no level; a court needs at least one"}},
      {"same name twice",
       R"({"courts": [{"name": "Park", "levels": [{}]}, {"name": "Park", "levels": [{}]}]})",
       {"courts[1].name: \"Park\" is already the name of courts[0]"}},
      {"too many baskets",
       R"({"courts": [{"name": "A", "levels": [{}]}, {"name": "B", "levels":
           [{}, {}, {}, {"requiredBasketCount": 12}]}]})",
       {"courts[1].levels[3].requiredBasketCount: 12 is more than the 10 basket icons"}},
      {"rule values out of range",
       R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 0,
           "maxFailedBasketCount": -1}]}]})",
       {"courts[0].levels[0].requiredBasketCount: 0 is less than 1 basket",
        "courts[0].levels[0].maxFailedBasketCount: -1 is negative; 0 means no miss limit"}},
      {"rule values of the wrong type",
       R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 3.5,
           "shouldScoreInARow": "yes", "maxFailedBasketCount": 4294967296}]}]})",
       {"courts[0].levels[0].requiredBasketCount: must be a whole number, not 3.5",
        "courts[0].levels[0].shouldScoreInARow: must be true or false, not \"yes\"",
        "courts[0].levels[0].maxFailedBasketCount: 4294967296 is out of range"}},
      {"misspelt keys",
       R"({"court": [], "courts": [{"name": "A", "levels": [{"requiredBasketcount": 4}]}]})",
       {"court: unknown key (known here: courts, shooter, assets, throwables, coins)",
        "courts[0].levels[0].requiredBasketcount: unknown key (known here: requiredBasketCount, "
        "shouldScoreInARow, maxFailedBasketCount)"}},
      {"key given twice",
       R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 4,
           "requiredBasketCount": 5}]}]})",
       {"courts[0].levels[0].requiredBasketCount: is given twice in the same object"}},
      {"bad starting values",
       R"({"courts": [{"name": "A", "levels": [{}]}], "assets": {"noSuch": 1, "onShoot": 1,
           "coinCount": "ten", "ballLifeTime": true, "rotationSpeed": [1, 2],
           "shooterPosition": [1, "a", 3], "gameState": "Playing", "isGameMusicEnabled": 0}})",
       {"assets.ballLifeTime: must be a number, not true",
        "assets.coinCount: must be a whole number, not \"ten\"",
        "assets.gameState: \"Playing\" is not a game state",
        "assets.isGameMusicEnabled: must be true or false, not 0",
        "assets.noSuch: no shared variable or constant has this name",
        "assets.onShoot: is an event channel, list or object reference and takes no starting value",
        "assets.rotationSpeed: must be a list of 3 numbers [x, y, z], not [1,2]",
        "assets.shooterPosition[1]: must be a number, not \"a\""}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

TEST(ContentLoaderTest, ReadsACourtsShapeAndTheShootersTuning) {
  const auto result = ContentLoader::Parse(R"({
    "courts": [{"name": "Park", "levels": [{}],
      "look": {"ground": "#FF8000", "sky": "#000000"},
      "hoop": {"position": [1, 3, 8], "rimRadius": 0.25, "aimPastCentre": 0},
      "shootingAreas": [{"center": [1, 0.9, 3], "size": [2, 1.8, 1]}],
      "ball": {"radius": 0.11, "mass": 0.5, "bounciness": 0.5}}],
    "shooter": {"waitBeforeNextShoot": 1, "waitCameraShake": false,
                "shootingHeightOffset": [0.6, 1.5], "ballCountToInteractWithNet": 2}
  })");
  ASSERT_THAT(result.faults, IsEmpty());
  const Content::Court& court = result.content.courts.at(0);
  EXPECT_EQ(court.look.ground, glm::vec3(1, 128 / 255.0f, 0));
  EXPECT_EQ(court.look.sky, glm::vec3(0));
  EXPECT_EQ(court.look.rim, Content::Look{}.rim) << "colours not given keep the standard look";
  EXPECT_EQ(court.hoop.position, glm::vec3(1, 3, 8));
  EXPECT_EQ(court.hoop.rimRadius, 0.25f);
  EXPECT_EQ(court.hoop.netDepth, Content::Hoop{}.netDepth);
  ASSERT_EQ(court.shootingAreas.size(), 1u);
  EXPECT_EQ(court.shootingAreas[0].size, glm::vec3(2, 1.8f, 1));
  EXPECT_EQ(court.ball.radius, 0.11f);
  const Content::Shooter& shooter = result.content.shooter;
  EXPECT_EQ(shooter.waitBeforeNextShoot, 1.0f);
  EXPECT_FALSE(shooter.waitCameraShake);
  EXPECT_EQ(shooter.shootingHeightOffset, glm::vec2(0.6f, 1.5f));
  EXPECT_EQ(shooter.ballCountToInteractWithNet, 2);
  EXPECT_EQ(shooter.stayInRangePercentage, 25.0f);
}

TEST(ContentLoaderTest, TheCourtsShapeAndTheShootersTuningAreChecked) {
  const std::vector<FaultCase> cases = {
      {"colours",
       R"({"courts": [{"name": "A", "levels": [{}], "look": {"rim": "red", "net": "#12345g",
           "sky": 3, "floor": "#ffffff"}}]})",
       {"courts[0].look.floor: unknown key (known here: sky, ground, lines, paint, backboard, "
        "rim, net, pole, ball)",
        "courts[0].look.sky: must be a colour \"#rrggbb\", not 3",
        "courts[0].look.rim: must be a colour \"#rrggbb\", not \"red\"",
        "courts[0].look.net: must be a colour \"#rrggbb\", not \"#12345g\""}},
      {"a ring too small for the ball, hung too low",
       R"({"courts": [{"name": "A", "levels": [{}], "ball": {"radius": 0.2},
           "hoop": {"position": [0, 0.5, 6], "rimRadius": 0.2, "netDepth": 2}}]})",
       {"courts[0].hoop.netDepth: 2 must be from 0.1 to 1",
        "courts[0].hoop.position: the ring is 0.5 m high; it must hang at least 1 m above the "
        "ground",
        "courts[0].hoop.rimRadius: 0.2 leaves no room for the ball (0.2 m) inside the ring"}},
      {"ball settings",
       R"({"courts": [{"name": "A", "levels": [{}], "ball": {"radius": 0, "mass": -1,
           "bounciness": 2}}]})",
       {"courts[0].ball.radius: 0 must be from 0.05 to 0.5",
        "courts[0].ball.mass: -1 must be more than 0",
        "courts[0].ball.bounciness: 2 must be from 0 to 1"}},
      {"no shooting area",
       R"({"courts": [{"name": "A", "levels": [{}], "shootingAreas": []}]})",
       {"courts[0].shootingAreas: holds no area; a court needs at least one place to shoot from"}},
      {"malformed areas",
       R"({"courts": [{"name": "A", "levels": [{}], "shootingAreas": [{"center": [0, 1]},
           {"center": [0, 1, 2], "size": [1, -1, 1]}, 5]}]})",
       {"courts[0].shootingAreas[0].size: missing",
        "courts[0].shootingAreas[0].center: must be a list of 3 numbers [x, y, z], not [0,1]",
        "courts[0].shootingAreas[1].size[1]: -1 must be more than 0",
        "courts[0].shootingAreas[2]: must be an object of \"center\" and \"size\", not 5"}},
      {"areas out of reach",
       R"({"courts": [{"name": "A", "levels": [{}], "shootingAreas": [
           {"center": [0, 0.9, -0.5], "size": [2, 1.8, 1]},
           {"center": [0, 0.9, 6.2], "size": [1, 1.8, 1]},
           {"center": [0, -1, 3], "size": [1, 1, 1]}]}]})",
       {"courts[0].shootingAreas[0]: its far corner is 7.63 m from the hoop's target point and "
        "would need a swipe of 102 percent; the power bar gives at most 100",
        "courts[0].shootingAreas[1]: reaches within 0.00 m of the ring, horizontally; shooting "
        "places must keep 1.00 m away",
        "courts[0].shootingAreas[2]: its top face lies at -0.50 m, not above the ground"}},
      {"shooter tuning",
       R"({"courts": [{"name": "A", "levels": [{}]}], "shooter": {"waitBeforeNextShoot": -1,
           "waitCameraShake": 1, "stayInRangePercentage": 0, "shootingHeightOffset": [1],
           "ballCountToInteractWithNet": -3, "spin": 4}})",
       {"shooter.spin: unknown key (known here: waitBeforeNextShoot, waitCameraShake, "
        "shootersMaxDistanceFromTargetPosition, ballCountToInteractWithNet, shootingRange, "
        "stayInRangePercentage, shootingHeightOffset, targetPositionOffset, "
        "shootFromRandomPositions)",
        "shooter.waitBeforeNextShoot: -1 must be at least 0",
        "shooter.waitCameraShake: must be true or false, not 1",
        "shooter.ballCountToInteractWithNet: -3 is negative",
        "shooter.stayInRangePercentage: 0 must be more than 0",
        "shooter.shootingHeightOffset: must be a list of 2 numbers [x, y], not [1]"}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

TEST(ContentLoaderTest, FaultsInSeveralPlacesAreAllListed) {
  const auto result = ContentLoader::Parse(R"({"courts": [
      {"name": "A", "levels": [{"requiredBasketCount": 11}, {"maxFailedBasketCount": -2}]},
      {"name": "B", "levels": [{"requiredBasketCount": 2}, {"shouldScoreInARow": 1}]}]})");
  EXPECT_THAT(result.faults,
              ElementsAre("courts[0].levels[0].requiredBasketCount: 11 is more than the 10 basket "
                          "icons",
                          "courts[0].levels[1].maxFailedBasketCount: -2 is negative; 0 means no "
                          "miss limit",
                          "courts[1].levels[1].shouldScoreInARow: must be true or false, not 1"));
}

TEST(ContentLoaderTest, BrokenJsonIsOneFaultWithItsLineAndColumn) {
  const auto result = ContentLoader::Parse("{\n  \"courts\": [\n    {\"name\": \"A\",}\n  ]\n}");
  ASSERT_EQ(result.faults.size(), 1u);
  EXPECT_THAT(result.faults[0], HasSubstr("content: parse error at line 3, column 18"));
  EXPECT_THAT(ContentLoader::Parse("").faults.at(0), HasSubstr("content: parse error at line 1"));
}

TEST(ContentLoaderTest, AFileThatCannotBeReadIsOneFaultNamingIt) {
  testing::TempDir dir;
  const auto missing = dir.Path() / "missing.json";
  EXPECT_THAT(ContentLoader::FromFile(missing).faults,
              ElementsAre(missing.string() + ": does not exist"));
  EXPECT_THAT(ContentLoader::FromFile(dir.Path()).faults,
              ElementsAre(dir.Path().string() + ": cannot be read"));

  const auto file = dir.Path() / "content.json";
  std::ofstream(file) << R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 2}]}]})";
  const auto result = ContentLoader::FromFile(file);
  ASSERT_THAT(result.faults, IsEmpty());
  EXPECT_EQ(result.content.courts.at(0).levels.at(0).requiredBasketCount, 2);
}

}  // namespace
}  // namespace hoopcraft
