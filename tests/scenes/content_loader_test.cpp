/*
 * Feeds JSON texts and files to the content loader and compares what comes back: the parsed
 * content and the list of fault lines. Tests of valid content usually make sure the list is empty
 * before they read values. Tests of bad content run tables of FaultCase, which pair a text with
 * the exact lines expected, in order. Others hold the loader to its limits on nesting, quoting and
 * kinds of file, and one compares its number ranges with content/README.md. The tests share no
 * state, and those that write files do so in a temporary directory.
 */
#include "scenes/content_loader.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/constants/accessibility.h"
#include "scenes/content_keys.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gathers the rule values of the built-in levels in one pass and judges the progression by their
// extremes. This is stricter than the loader: a level asking for 2 baskets is valid content, since
// 1 to 10 is allowed, but it would move the smallest value below 3 and fail here.
TEST(ContentLoaderTest, TheBuiltInContentIsAValidProgression) {
  const ContentLoader::Result result = ContentLoader::BuiltIn();
  // Ends the test on a fault, because the checks below read first and last elements. No faults
  // also means that each court has a level, as the loader reports an empty level list.
  ASSERT_THAT(result.faults, IsEmpty());
  const Content& content = result.content;
  ASSERT_GE(content.courts.size(), 3u);
  // A std::set keeps its values sorted, so *begin() is the smallest and *rbegin() the largest.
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
  // The limits 0, 1 and 5 must each occur in some level, and the next check makes 5 the largest.
  // Whether 2, 3 or 4 occur is left open.
  EXPECT_TRUE(limits.contains(0) && limits.contains(1) && limits.contains(5));
  EXPECT_EQ(*limits.rbegin(), 5);
  EXPECT_GE(inARow, 2);
  // The first level is the easiest and the last the hardest of the run.
  EXPECT_EQ(content.courts.front().levels.front().requiredBasketCount, 3);
  // The set above shows that 10 occurs somewhere; this pins it to the last level of the last
  // court, as the check before pins 3 to the first.
  EXPECT_EQ(content.courts.back().levels.back().requiredBasketCount, 10);
  const auto beaches =
      std::count_if(content.courts.begin(), content.courts.end(),
                    [](const Content::Court& court) { return court.ambience == "beach"; });
  EXPECT_EQ(beaches, 1) << "one court sounds of the beach";
}

// Measures, for each tap position, how far the direction to the ring turns away from straight
// ahead, and counts the positions near the middle line and those well to the side. A court edited
// so that its places all face the hoop would fail.
TEST(ContentLoaderTest, EveryBuiltInCourtHasTapPositionsBothStraightAndAtAnAngle) {
  const ContentLoader::Result result = ContentLoader::BuiltIn();
  ASSERT_THAT(result.faults, IsEmpty());
  for (const Content::Court& court : result.content.courts) {
    SCOPED_TRACE(court.name);
    ASSERT_GE(court.shootFromPositions.size(), 3u);
    int straight = 0;
    int angled = 0;
    for (const glm::vec3& position : court.shootFromPositions) {
      // The offset from the position to the ring on the ground plane, x sideways and z towards the
      // hoop. Height is left out, since it has no bearing on the angle.
      const glm::vec2 toRing(court.hoop.position.x - position.x,
                             court.hoop.position.z - position.z);
      // The absolute value makes left and right count alike. A ring 1 m to the side and 2 m ahead
      // gives atan2(1, 2), about 27 degrees, which counts as angled; one with no sideways offset
      // gives 0.
      const float degrees = glm::degrees(std::atan2(std::fabs(toRing.x), toRing.y));
      // Angles from 5 to 20 degrees count as neither, so a slightly shifted position cannot stand
      // in for a straight or an angled one.
      straight += degrees < 5 ? 1 : 0;
      angled += degrees > 20 ? 1 : 0;
    }
    EXPECT_GE(straight, 1);
    EXPECT_GE(angled, 2);
  }
}

// Reads one level with all three rules given, one empty and one with a single key, so that given
// values and defaults are seen side by side. The checks on the starting values then show the type
// each is stored as.
TEST(ContentLoaderTest, ReadsCourtsLevelsDefaultsAndStartingValues) {
  const auto result = ContentLoader::Parse(R"({
    "courts": [
      {"name": "Park", "levels": [{"requiredBasketCount": 4, "shouldScoreInARow": true,
                                   "maxFailedBasketCount": 0}, {}]},
      {"name": "Pier", "levels": [{"maxFailedBasketCount": 2}]}
    ],
    "assets": {"allowedMissingShootCount": 4, "ballLifeTime": 3, "rotationSpeed": [1, 2.5, 0],
               "isVibrationEnabled": false, "gameState": "Init"}
  })");
  ASSERT_THAT(result.faults, IsEmpty());
  const Content& content = result.content;
  ASSERT_EQ(content.courts.size(), 2u);
  EXPECT_EQ(content.courts[0].name, "Park");
  // The values differ from the defaults (4 for 3, true for false, 0 for 3), so a key that was
  // ignored would show.
  const Content::Level& first = content.courts[0].levels[0];
  EXPECT_EQ(first.requiredBasketCount, 4);
  EXPECT_TRUE(first.shouldScoreInARow);
  EXPECT_EQ(first.maxFailedBasketCount, 0);
  // The second level is an empty object, which is valid: it stands for 3 baskets, not in a row,
  // with 3 misses.
  const Content::Level& defaults = content.courts[0].levels[1];
  EXPECT_EQ(defaults.requiredBasketCount, 3);
  EXPECT_FALSE(defaults.shouldScoreInARow);
  EXPECT_EQ(defaults.maxFailedBasketCount, 3);
  EXPECT_EQ(content.courts[1].levels[0].maxFailedBasketCount, 2);
  // The values are variants whose type follows the shared variable, not the way the number is
  // written: ballLifeTime is given as 3 and still stored as a float. std::get throws if the
  // variant holds another type, and at() throws if the key is absent, so either mistake fails the
  // test.
  const auto& values = content.startingValues;
  EXPECT_EQ(std::get<int32_t>(values.at("allowedMissingShootCount")), 4);
  EXPECT_EQ(std::get<float>(values.at("ballLifeTime")), 3.0f);
  EXPECT_EQ(std::get<glm::vec3>(values.at("rotationSpeed")), glm::vec3(1, 2.5f, 0));
  EXPECT_FALSE(std::get<bool>(values.at("isVibrationEnabled")));
  EXPECT_EQ(std::get<std::string>(values.at("gameState")), "Init");
}

// One row of a fault table: a label for the failure message, the text to parse and the complete
// list of fault lines it must give. An extra, missing or reordered line fails the row.
struct FaultCase {
  const char* name;
  std::string json;
  std::vector<std::string> faults;
};

// Covers the shape of the document, the names of courts, level rules, the daily gift and the
// starting values. Most rows keep the rest of the text valid, so that the lines listed come from
// the mistake being tried and from nothing else.
TEST(ContentLoaderTest, EveryFaultIsReportedWithItsPath) {
  // Unknown keys are listed before the other faults of their object: dailyGift.every is written
  // last and reported first. Faults of starting values come in alphabetical order, so ballLifeTime
  // precedes noSuch although the text has them the other way round. The miss limit 4294967296 is 2
  // to the power of 32, which would wrap to 0 in 32 bits and pass as a valid limit; it has to be
  // judged before it is narrowed. A number of the right type outside its range and a value of the
  // wrong type get different wordings.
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
      {"an ambience the game has no sound for",
       R"({"courts": [{"name": "A", "ambience": "forest", "levels": [{}]},
           {"name": "B", "ambience": 2, "levels": [{}]}],
           "assets": {"selectedCourtName": "Forest"}})",
       {"courts[0].ambience: \"forest\" must be \"default\" or \"beach\"",
        "courts[1].ambience: 2 must be \"default\" or \"beach\"",
        "assets.selectedCourtName: \"Forest\" must be \"default\" or \"beach\""}},
      {"too many baskets",
       R"({"courts": [{"name": "A", "levels": [{}]}, {"name": "B", "levels":
           [{}, {}, {}, {"requiredBasketCount": 12}]}]})",
       {"courts[1].levels[3].requiredBasketCount: 12 must be from 1 to 10 baskets"}},
      {"rule values out of range",
       R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 0,
           "maxFailedBasketCount": -1}]}]})",
       {"courts[0].levels[0].requiredBasketCount: 0 must be from 1 to 10 baskets",
        "courts[0].levels[0].maxFailedBasketCount: -1 must be from 0 to 100 misses"}},
      {"rule values of the wrong type",
       R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 3.5,
           "shouldScoreInARow": "yes", "maxFailedBasketCount": 4294967296}]}]})",
       {"courts[0].levels[0].requiredBasketCount: must be a whole number, not 3.5",
        "courts[0].levels[0].shouldScoreInARow: must be true or false, not \"yes\"",
        "courts[0].levels[0].maxFailedBasketCount: 4294967296 must be from 0 to 100 misses"}},
      {"misspelt keys",
       R"({"court": [], "courts": [{"name": "A", "levels": [{"requiredBasketcount": 4}]}]})",
       {"court: unknown key (known here: courts, shooter, tapShooter, effects, services, assets, "
        "blockRuleSets, throwables, coins, dailyGift)",
        "courts[0].levels[0].requiredBasketcount: unknown key (known here: requiredBasketCount, "
        "shouldScoreInARow, maxFailedBasketCount, blockRuleSets)"}},
      {"a daily gift with nothing to give",
       R"({"courts": [{"name": "A", "levels": [{}]}], "dailyGift": {"giftCoins": []}})",
       {"dailyGift.giftCoins: holds no amount; the gift needs at least one to draw from"}},
      {"daily gift values out of range or of the wrong type",
       R"({"courts": [{"name": "A", "levels": [{}]}], "dailyGift": {"periodHours": 0,
           "giftCoins": [5, 0, 2.5], "every": 2}})",
       {"dailyGift.every: unknown key (known here: periodHours, giftCoins)",
        "dailyGift.periodHours: 0 must be from 1 to 8760 hours",
        "dailyGift.giftCoins[1]: 0 must be from 1 to 100000 coins",
        "dailyGift.giftCoins[2]: must be a whole number, not 2.5"}},
      {"a daily gift that is not an object or a list",
       R"({"courts": [{"name": "A", "levels": [{}]}], "dailyGift": {"giftCoins": 10}})",
       {"dailyGift.giftCoins: must be a list of coin amounts, not 10"}},
      {"key given twice",
       R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 4,
           "requiredBasketCount": 5}]}]})",
       {"courts[0].levels[0].requiredBasketCount: is given twice in the same object"}},
      {"bad starting values",
       R"({"courts": [{"name": "A", "levels": [{}]}], "assets": {"noSuch": 1, "onShoot": 1,
           "coinCount": "ten", "ballLifeTime": true, "rotationSpeed": [1, 2],
           "shooterPosition": [1, "a", 3], "gameState": "Playing", "isGameMusicEnabled": 0,
           "isLeftHanded": true, "textSizePercent": 150}})",
       {"assets.ballLifeTime: must be a number, not true",
        "assets.coinCount: must be a whole number, not \"ten\"",
        "assets.gameState: \"Playing\" must be \"Init\": every run starts a level in \"Init\"",
        "assets.isGameMusicEnabled: must be true or false, not 0",
        "assets.isLeftHanded: is the player's choice (the options' Accessibility page), not the "
        "content's",
        "assets.noSuch: no shared variable or constant has this name",
        "assets.onShoot: is an event channel, list or object reference and takes no starting value",
        "assets.rotationSpeed: must be a list of 3 numbers [x, y, z], not [1,2]",
        "assets.shooterPosition[1]: must be a number, not \"a\"",
        "assets.textSizePercent: is the player's choice (the options' Accessibility page), not "
        "the content's"}},
  };
  for (const FaultCase& each : cases) {
    // Adds the row's name to a failure. The check below is an EXPECT, so the remaining rows still
    // run after one has failed.
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

// Both values in the first text differ from the defaults, so the test can tell a value that was
// read from one left alone. The second text has no dailyGift at all and must still yield a usable
// gift: a period of 24 hours and five amounts to draw from.
TEST(ContentLoaderTest, ReadsTheDailyGiftAndKeepsItsDefaultsWhenLeftOut) {
  const auto given = ContentLoader::Parse(
      R"({"courts": [{"name": "A", "levels": [{}]}],
          "dailyGift": {"periodHours": 12, "giftCoins": [7, 70]}})");
  ASSERT_THAT(given.faults, ::testing::IsEmpty());
  EXPECT_EQ(given.content.dailyGift.periodHours, 12);
  EXPECT_THAT(given.content.dailyGift.giftCoins, ElementsAre(7, 70));
  const auto left = ContentLoader::Parse(R"({"courts": [{"name": "A", "levels": [{}]}]})");
  EXPECT_EQ(left.content.dailyGift.periodHours, 24);
  EXPECT_THAT(left.content.dailyGift.giftCoins, ElementsAre(5, 10, 15, 20, 25));
}

// Gives some keys of each object and leaves others out, then checks both kinds. A part given
// incompletely must not reset what it does not mention: the look names two colours, and the rim
// keeps its own.
TEST(ContentLoaderTest, ReadsACourtsShapeAndTheShootersTuning) {
  const auto result = ContentLoader::Parse(R"({
    "courts": [{"name": "Park", "levels": [{}],
      "look": {"ground": "#FF8000", "sky": "#000000"},
      "hoop": {"position": [1, 3, 8], "rimRadius": 0.25, "aimPastCentre": 0},
      "shootingAreas": [{"center": [1, 0.9, 3], "size": [2, 1.8, 1]}],
      "ball": {"radius": 0.11, "mass": 0.5, "bounciness": 0.5}}],
    "shooter": {"waitBeforeNextShoot": 1, "waitCameraShake": false,
                "shootingHeightOffset": [0.6, 1.5], "ballCountToInteractWithNet": 2},
    "effects": {"fingerLinePoints": 30}
  })");
  ASSERT_THAT(result.faults, IsEmpty());
  const Content::Court& court = result.content.courts.at(0);
  EXPECT_EQ(court.ambience, "default") << "a court names no ambience: the town court's";
  // Two hex digits make one channel out of 255: FF is 1, 80 is 128 / 255 and 00 is 0. The expected
  // value is the same division, so the two can be compared exactly.
  EXPECT_EQ(court.look.ground, glm::vec3(1, 128 / 255.0f, 0));
  EXPECT_EQ(court.look.sky, glm::vec3(0));
  // Compared with a default-constructed Look instead of a literal, so a change of the standard
  // colours needs no change here. The net depth below is checked in the same way.
  EXPECT_EQ(court.look.rim, Content::Look{}.rim) << "colours not given keep the standard look";
  EXPECT_EQ(court.hoop.position, glm::vec3(1, 3, 8));
  EXPECT_EQ(court.hoop.rimRadius, 0.25f);
  EXPECT_EQ(court.hoop.netDepth, Content::Hoop{}.netDepth);
  // Ends the test if the list has another length, since the next line indexes into it.
  ASSERT_EQ(court.shootingAreas.size(), 1u);
  EXPECT_EQ(court.shootingAreas[0].size, glm::vec3(2, 1.8f, 1));
  EXPECT_EQ(court.ball.radius, 0.11f);
  const Content::Shooter& shooter = result.content.shooter;
  EXPECT_EQ(shooter.waitBeforeNextShoot, 1.0f);
  EXPECT_FALSE(shooter.waitCameraShake);
  EXPECT_EQ(shooter.shootingHeightOffset, glm::vec2(0.6f, 1.5f));
  EXPECT_EQ(shooter.ballCountToInteractWithNet, 2);
  // Not in the text, so this is the shooter's default, kept although its neighbours were given.
  EXPECT_EQ(shooter.stayInRangePercentage, 25.0f);
  EXPECT_EQ(result.content.effects.fingerLinePoints, 30);
  // A second text without "effects" shows the default, which the 30 given above would hide.
  EXPECT_EQ(ContentLoader::Parse(R"({"courts": [{"name": "A", "levels": [{}]}]})")
                .content.effects.fingerLinePoints,
            120)
      << "the finger line's standard cap";
}

// Checks the geometry of a court and the shooter's numbers. Besides ranges for single values there
// are rules that tie values together, such as the ball to the ring and a shooting area to the
// hoop, and these can fail although each number alone is allowed.
TEST(ContentLoaderTest, TheCourtsShapeAndTheShootersTuningAreChecked) {
  // A ball radius of 0.2 and a rim radius of 0.2 are each in range, but the ring must be wider
  // than the ball, so equal is refused. "#12345g" has the right length and fails on its last
  // digit. An area is judged by its extent, not its centre: a centre at y = -1 with a height of 1
  // has its top at -0.50, and one at z = 6.2 with a depth of 1 runs from 5.7 to 6.7 and takes in
  // the ring, hence the distance 0.00. The far corner of the first area needs 102 percent of a
  // swipe, just over the limit.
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
       {"courts[0].hoop.netDepth: 2 must be from 0.1 to 1 m",
        "courts[0].hoop.position: the ring is 0.5 m high; it must hang at least 1 m above the "
        "ground",
        "courts[0].hoop.rimRadius: 0.2 leaves no room for the ball (0.2 m) inside the ring"}},
      {"ball settings",
       R"({"courts": [{"name": "A", "levels": [{}], "ball": {"radius": 0, "mass": -1,
           "bounciness": 2}}]})",
       {"courts[0].ball.radius: 0 must be from 0.05 to 0.5 m",
        "courts[0].ball.mass: -1 must be from 0.01 to 10 kg",
        "courts[0].ball.bounciness: 2 must be from 0 to 1"}},
      {"no shooting area",
       R"({"courts": [{"name": "A", "levels": [{}], "shootingAreas": []}]})",
       {"courts[0].shootingAreas: holds no area; a court needs at least one place to shoot from"}},
      {"malformed areas",
       R"({"courts": [{"name": "A", "levels": [{}], "shootingAreas": [{"center": [0, 1]},
           {"center": [0, 1, 2], "size": [1, -1, 1]}, 5]}]})",
       {"courts[0].shootingAreas[0].size: missing",
        "courts[0].shootingAreas[0].center: must be a list of 3 numbers [x, y, z], not [0,1]",
        "courts[0].shootingAreas[1].size[1]: -1 must be from 0.01 to 20 m",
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
        "shooter.waitBeforeNextShoot: -1 must be from 0 to 10 s",
        "shooter.waitCameraShake: must be true or false, not 1",
        "shooter.ballCountToInteractWithNet: -3 must be from 0 to 10 balls",
        "shooter.stayInRangePercentage: 0 must be from 1 to 100 percent",
        "shooter.shootingHeightOffset: must be a list of 2 numbers [x, y], not [1]"}},
      {"effects' tuning",
       R"({"courts": [{"name": "A", "levels": [{}]}], "effects": {"fingerLinePoints": 1,
           "rain": true}})",
       {"effects.rain: unknown key (known here: fingerLinePoints)",
        "effects.fingerLinePoints: 1 must be from 2 to 10000 points"}},
      {"effects' tuning of the wrong kind",
       R"({"courts": [{"name": "A", "levels": [{}]}], "effects": {"fingerLinePoints": 2.5}})",
       {"effects.fingerLinePoints: must be a whole number, not 2.5"}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

// Checks the settings of the tap mode, where positions, waits and the camera limit one another. A
// fault may therefore lie in the combination, and its line then names the other setting involved,
// so that the author can change either one.
TEST(ContentLoaderTest, TheTapModesPositionsWaitsAndCameraAreChecked) {
  // The last of the five positions, (0.5, 1.7, 2), is sound and gives no line, which shows that
  // faulty neighbours do not taint it. In the row on waits, the ball needs 1.20 s from the first
  // position and a basket is judged at 1.45 s at the least, later than the move at 1.3 s; the
  // second position is nearer to the hoop and passes. The camera stands at 1.7 − 1.5 = 0.20 m for
  // both, under the 0.50 m required, so both are reported.
  const std::vector<FaultCase> cases = {
      {"no position",
       R"({"courts": [{"name": "A", "levels": [{}], "shootFromPositions": []}]})",
       {"courts[0].shootFromPositions: holds no position; the tap mode needs at least one place to "
        "shoot from"}},
      {"malformed positions",
       R"({"courts": [{"name": "A", "levels": [{}],
           "shootFromPositions": [[0, 1], 5, [0, 1, 60]]}]})",
       {"courts[0].shootFromPositions[0]: must be a list of 3 numbers [x, y, z], not [0,1]",
        "courts[0].shootFromPositions[1]: must be a list of 3 numbers [x, y, z], not 5",
        "courts[0].shootFromPositions[2][2]: 60 must be from -50 to 50 m"}},
      {"positions the tap mode cannot throw from",
       R"({"courts": [{"name": "A", "levels": [{}], "shootFromPositions": [
           [0, 1.7, 6.2], [0, 1.7, 8], [0, 0.05, 3], [0, 6, 3], [0.5, 1.7, 2]]}]})",
       {"courts[0].shootFromPositions[0]: lies inside the hoop's volume, 0.30 m from the ring "
        "horizontally; shooting places keep 1.00 m away",
        "courts[0].shootFromPositions[1]: lies behind the hoop; throws come from in front of its "
        "backboard",
        "courts[0].shootFromPositions[2]: holds the ball 0.05 m high, in the ground; it must be at "
        "least its radius (0.12 m) high",
        "courts[0].shootFromPositions[3]: holds the ball 2.06 m above the top of its arc; the ball "
        "would not rise to the hoop"}},
      {"waits and a camera that do not fit",
       R"({"courts": [{"name": "A", "levels": [{}],
           "shootFromPositions": [[0, 1.7, 2], [0, 1.7, 4]]}],
           "assets": {"waitBeforeMovingToTheNextPosition": 1.3, "waitBeforeSpawningNextObject": 1.0,
           "cameraOffsetPosition": [0, -1.5, -1]}})",
       {"assets.waitBeforeSpawningNextObject: 1 s places the next ball before the shooter moves on "
        "at 1.3 s (waitBeforeMovingToTheNextPosition); it must be at least as long",
        "assets.cameraOffsetPosition: z = -1 puts the camera in front of the ball; it stands "
        "behind the shooter (0 or more)",
        "courts[0].shootFromPositions[0]: its throw reaches the hoop 1.20 s after the tap; the "
        "shooter moves on at 1.3 s (assets.waitBeforeMovingToTheNextPosition), before a basket is "
        "judged (1.45 s at the least)",
        "courts[0].shootFromPositions[0]: puts the camera 0.20 m above the ground "
        "(assets.cameraOffsetPosition); it must stand 0.50 m high at the least",
        "courts[0].shootFromPositions[1]: puts the camera 0.20 m above the ground "
        "(assets.cameraOffsetPosition); it must stand 0.50 m high at the least"}},
      {"the tap shooter's settings",
       R"({"courts": [{"name": "A", "levels": [{}]}],
           "tapShooter": {"lookAtTarget": 1, "walk": true},
           "assets": {"playMode": "tap", "heightOffsetDistance": 0}})",
       {"tapShooter.walk: unknown key (known here: shootFromRandomPosition, "
        "startFromRandomPosition, doNotSwitchPositionUntilBasketHappened, "
        "animateCameraOnPositionChange, lookAtTarget)",
        "tapShooter.lookAtTarget: must be true or false, not 1",
        "assets.heightOffsetDistance: 0 must be from 0.1 to 50 m",
        "assets.playMode: the play mode is the player's choice (the main menu's switch, or "
        "--mode), not the content's"}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

// Follows a rule set from its definition by name to the level that refers to it, along with the
// two obstacles on the court. The court has both obstacles because the sets hold rules for both,
// and a rule for a blocker the court lacks is a fault.
TEST(ContentLoaderTest, ReadsTheObstaclesOfCourtsAndTheRuleSetsOfLevels) {
  const auto result = ContentLoader::Parse(R"({
    "courts": [{"name": "Park", "levels": [{"blockRuleSets": ["both", "hoop"]}, {}],
      "defender": {"position": [2, 0, 4], "offsetFromShooter": 1.5, "soundDelay": 0.2,
                   "jersey": "#ff0000"},
      "turningHoop": {"blockCount": 2, "duration": 0.4, "waitAfterFirstAnimation": 0.2,
                      "singleAnimation": true}}],
    "blockRuleSets": {
      "both": {"loopAll": true, "settings": [
        {"shootType": "Any", "requiredShootCount": {"min": 2, "max": 4}, "blocker": "Human",
         "blockCount": 3, "waitForNextBlock": 0.5},
        {"shootType": "Fail", "blocker": "Hoop", "loop": true}]},
      "hoop": {"settings": [{"blocker": "Hoop"}]}}
  })");
  ASSERT_THAT(result.faults, IsEmpty());
  const Content::Court& court = result.content.courts[0];
  // An optional without a value stands for a court that has no defender. Reading through it would
  // be undefined, so the test ends here if it is empty.
  ASSERT_TRUE(court.defender.has_value());
  EXPECT_EQ(court.defender->position, glm::vec3(2, 0, 4));
  EXPECT_FLOAT_EQ(court.defender->offsetFromShooter, 1.5f);
  EXPECT_FLOAT_EQ(court.defender->soundDelay, 0.2f);
  EXPECT_EQ(court.defender->jersey, glm::vec3(1, 0, 0));
  // The text gives a jersey and no skin, so the skin keeps its default.
  EXPECT_EQ(court.defender->skin, Content::Defender{}.skin);
  ASSERT_TRUE(court.turningHoop.has_value());
  EXPECT_EQ(court.turningHoop->blockCount, 2);
  EXPECT_FLOAT_EQ(court.turningHoop->duration, 0.4f);
  EXPECT_FLOAT_EQ(court.turningHoop->waitAfterFirstAnimation, 0.2f);
  EXPECT_TRUE(court.turningHoop->singleAnimation);
  // The level keeps the names in the order given. The rule sets themselves stay in one map beside
  // the courts, so several levels can refer to the same set.
  EXPECT_THAT(court.levels[0].blockRuleSets, ElementsAre("both", "hoop"));
  EXPECT_THAT(court.levels[1].blockRuleSets, IsEmpty());

  const Content::BlockRuleSet& both = result.content.blockRuleSets.at("both");
  EXPECT_TRUE(both.loopAll);
  ASSERT_EQ(both.settings.size(), 2u);
  const BlockRules::BlockSettings& first = both.settings[0];
  EXPECT_EQ(first.shootType, BlockRules::ShootType::Any);
  // A count written as an object with min and max becomes a random one; the plain number 3 for
  // blockCount below becomes a fixed one. Each form fills its own fields, so `type` has to be
  // looked at before the numbers.
  EXPECT_EQ(first.requiredShootCount.type, BlockRules::CountType::Random);
  EXPECT_EQ(first.requiredShootCount.min, 2);
  EXPECT_EQ(first.requiredShootCount.max, 4);
  EXPECT_EQ(first.blocker, BlockRules::BlockerType::Human);
  EXPECT_EQ(first.blockCount.type, BlockRules::CountType::Fixed);
  EXPECT_EQ(first.blockCount.value, 3);
  EXPECT_FLOAT_EQ(first.waitForNextBlock, 0.5f);
  // loopAll belongs to the set and loop to the single rule. Setting the first does not switch on
  // the second.
  EXPECT_FALSE(first.loop);
  // This rule leaves out both counts and the wait, so the checks below show their defaults: one
  // shot, one block and a wait of 1.
  const BlockRules::BlockSettings& second = both.settings[1];
  EXPECT_EQ(second.shootType, BlockRules::ShootType::Fail);
  EXPECT_EQ(second.requiredShootCount.value, 1) << "the defaults of a rule";
  EXPECT_EQ(second.blockCount.value, 1);
  EXPECT_FLOAT_EQ(second.waitForNextBlock, 1);
  EXPECT_TRUE(second.loop);
  EXPECT_FALSE(result.content.blockRuleSets.at("hoop").loopAll);
}

// Builds most of its texts from one frame, so that a row shows just the rule set or the obstacles
// under test. The remaining text is written out in full because it needs other names in the level.
TEST(ContentLoaderTest, BrokenRuleSetsAndObstaclesAreRefusedWithTheirPaths) {
  // A court with both blockers, a level naming the rule set "r", and the rule set given here.
  auto withRules = [](const std::string& rules, const std::string& court = R"(
      "defender": {}, "turningHoop": {})") {
    // `court` is pasted in after a comma and before the closing brace of the court, so it has to
    // be one or more members without a comma at either end. `rules` becomes the whole value of "r"
    // and may be any JSON.
    return R"({"courts": [{"name": "A", "levels": [{"blockRuleSets": ["r"]}], )" + court +
           R"(}], "blockRuleSets": {"r": )" + rules + "}}";
  };
  // In the row with two rules for a hoop the court lacks, one line is expected, and it names the
  // first of them, settings[1]. In the row with the undefined set, faults of the list itself (a
  // name repeated at [2], a number at [3]) come before the name at [0] that leads nowhere. A range
  // with one end is incomplete and is not completed with a default. Block counts start at 1, also
  // as the lower end of a range, and the line gives the reason for that kind of blocker.
  const std::vector<FaultCase> cases = {
      {"an unknown shoot type and blocker kind",
       withRules(R"({"settings": [{"shootType": "Dunk", "blocker": "Dog"}]})"),
       {"blockRuleSets.r.settings[0].shootType: \"Dunk\" is not a shoot type (\"Success\", "
        "\"Fail\" or \"Any\")",
        "blockRuleSets.r.settings[0].blocker: \"Dog\" is not a kind of blocker (\"Human\" or "
        "\"Hoop\")"}},
      {"min above max, a negative wait, a half range",
       withRules(R"({"settings": [{"requiredShootCount": {"min": 5, "max": 3},
           "waitForNextBlock": -1, "blockCount": {"min": 2}}]})"),
       {"blockRuleSets.r.settings[0].waitForNextBlock: -1 must be from 0 to 60 s",
        "blockRuleSets.r.settings[0].requiredShootCount: min 5 is more than max 3",
        "blockRuleSets.r.settings[0].blockCount.max: missing; a range needs both ends"}},
      {"no rules",
       withRules(R"({"settings": []})"),
       {"blockRuleSets.r.settings: holds no rule; a rule set needs at least one"}},
      {"no settings at all, and a stray key",
       withRules(R"({"rules": []})"),
       {"blockRuleSets.r.rules: unknown key (known here: loopAll, settings)",
        "blockRuleSets.r.settings: missing; a rule set needs at least one rule"}},
      {"block counts below 1",
       withRules(R"({"settings": [{"blocker": "Human", "blockCount": 0},
           {"blocker": "Hoop", "blockCount": {"min": 0, "max": 2}},
           {"requiredShootCount": "two"}]})"),
       {"blockRuleSets.r.settings[0].blockCount: 0 must be from 1 to 100 blocks: a defender's "
        "action needs at least one jump",
        "blockRuleSets.r.settings[1].blockCount.min: 0 must be from 1 to 100 blocks: the hoop "
        "would turn without end, and the rule set never go on",
        "blockRuleSets.r.settings[2].requiredShootCount: must be a whole number or a range "
        "{\"min\": a, \"max\": b}, not \"two\""}},
      {"a rule for a blocker the court does not have",
       withRules(R"({"settings": [{"blocker": "Human"}, {"blocker": "Hoop"},
           {"blocker": "Hoop"}]})",
                 R"("defender": {})"),
       {"courts[0].levels[0].blockRuleSets[0]: rule set \"r\" has a rule for the turning hoop "
        "(settings[1]), and court \"A\" has no \"turningHoop\""}},
      {"a rule set nobody defined, and one named twice",
       R"({"courts": [{"name": "A", "levels": [{"blockRuleSets": ["nope", "r", "r", 3]}],
           "defender": {}}], "blockRuleSets": {"r": {"settings": [{}]}}})",
       {"courts[0].levels[0].blockRuleSets[2]: \"r\" is already named at "
        "courts[0].levels[0].blockRuleSets[1]",
        "courts[0].levels[0].blockRuleSets[3]: must be the name of a rule set, not 3",
        "courts[0].levels[0].blockRuleSets[0]: no rule set in \"blockRuleSets\" is named "
        "\"nope\""}},
      {"the defender's and the turning hoop's settings",
       withRules(R"({"settings": [{}]})", R"("defender": {"position": [0, -1, 3],
           "offsetFromShooter": 9, "soundDelay": -0.1, "skin": "brown", "height": 2},
           "turningHoop": {"blockCount": 0, "duration": 0, "waitAfterFirstAnimation": 11,
           "singleAnimation": "yes"})"),
       {"courts[0].defender.height: unknown key (known here: position, offsetFromShooter, "
        "soundDelay, jersey, skin)",
        "courts[0].defender.offsetFromShooter: 9 must be from 0.3 to 6 m",
        "courts[0].defender.soundDelay: -0.1 must be from 0 to 2 s",
        "courts[0].defender.skin: must be a colour \"#rrggbb\", not \"brown\"",
        "courts[0].defender.position: his feet stand -1 m high; they must be from 0 to 3 m above "
        "the ground",
        "courts[0].turningHoop.blockCount: 0 must be from 1 to 100 blocks",
        "courts[0].turningHoop.duration: 0 must be from 0.05 to 5 s",
        "courts[0].turningHoop.waitAfterFirstAnimation: 11 must be from 0 to 10 s",
        "courts[0].turningHoop.singleAnimation: must be true or false, not \"yes\""}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

// Puts one mistake into each of three levels across two courts. Reading goes on after a fault and
// keeps the path of each, so an author can mend a file in one go; the sound level in court B adds
// no line.
TEST(ContentLoaderTest, FaultsInSeveralPlacesAreAllListed) {
  const auto result = ContentLoader::Parse(R"({"courts": [
      {"name": "A", "levels": [{"requiredBasketCount": 11}, {"maxFailedBasketCount": -2}]},
      {"name": "B", "levels": [{"requiredBasketCount": 2}, {"shouldScoreInARow": 1}]}]})");
  EXPECT_THAT(result.faults,
              ElementsAre("courts[0].levels[0].requiredBasketCount: 11 must be from 1 to 10 "
                          "baskets",
                          "courts[0].levels[1].maxFailedBasketCount: -2 must be from 0 to 100 "
                          "misses",
                          "courts[1].levels[1].shouldScoreInARow: must be true or false, not 1"));
}

// Covers texts refused before their content is checked: broken syntax, nesting that is too deep,
// and numbers that do not fit. They give a single line, because nothing read from such a text
// could be relied on.
TEST(ContentLoaderTest, TextThatCannotBeReadAsJsonIsOneFaultSayingWhere) {
  // On the third line the four spaces, the brace, the name and its value, and the comma take up 17
  // characters. The brace after the stray comma is the 18th, and that is where the parser gives
  // up.
  const auto broken = ContentLoader::Parse("{\n  \"courts\": [\n    {\"name\": \"A\",}\n  ]\n}");
  // An ASSERT, since the next line reads the first element.
  ASSERT_EQ(broken.faults.size(), 1u);
  EXPECT_THAT(broken.faults[0], HasSubstr("content: parse error at line 3, column 18"));
  EXPECT_THAT(ContentLoader::Parse("").faults.at(0), HasSubstr("content: parse error at line 1"));

  // 64 levels are allowed, so 65 is the smallest depth refused, while 60000 would be a danger to
  // code that recurses once per level. 1e999 lies beyond the largest double, yet the fault must
  // still quote the number as written and give its path. In the list with 1e400 the empty court at
  // courts[0] has neither name nor levels, but is not reported: a number out of range ends the
  // work before the courts are checked. The byte \xff is quoted as an escape, so the fault line
  // itself stays valid text.
  const std::vector<FaultCase> cases = {
      {"nested far too deep",
       std::string(60000, '[') + std::string(60000, ']'),
       {"content: nests 60000 levels deep; content nests at most 64"}},
      {"one level too deep",
       std::string(65, '[') + std::string(65, ']'),
       {"content: nests 65 levels deep; content nests at most 64"}},
      {"a number too large for any key", "1e999", {"content: 1e999 is out of range"}},
      {"a number too large for a rule",
       R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": -1e999}]}]})",
       {"courts[0].levels[0].requiredBasketCount: -1e999 is out of range"}},
      {"a number too large in a list",
       R"({"courts": [{}, 1e400]})",
       {"courts[1]: 1e400 is out of range"}},
      {"a byte that is not UTF-8",
       "{\"courts\": \xff}",
       {"content: parse error at line 1, column 12: syntax error while parsing value - invalid "
        "literal; last read: '\"courts\": \\xff'"}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
  // As deep as content may go, the text is read and checked as usual.
  EXPECT_THAT(ContentLoader::Parse(std::string(64, '[') + std::string(64, ']')).faults,
              ElementsAre(HasSubstr("content: must be an object with \"courts\", not [[[")));
}

// Keys and values can come from any file, so a fault line has to stay short and on one line
// whatever they hold. The test has a key of 5000 characters, a value of 300 and a key with a line
// break.
TEST(ContentLoaderTest, FaultLinesQuoteAtMostEightyCharactersOfValidText) {
  const std::string longKey(5000, 'k');
  const std::string longName(300, 'n');
  // Inside the raw string \n is a JSON escape, so the parsed key contains a real line break, which
  // the fault shows as \x0a. A cut key keeps 80 characters before the ellipsis. A cut value keeps
  // 79, because its opening quote counts as one of the 80.
  const auto result = ContentLoader::Parse(R"({"courts": [{"name": "A", "levels": [{}],
      ")" + longKey + R"(": 1, "look": {"sky": ")" +
                                           longName + R"(", "line\nbreak": 2}}]})");
  EXPECT_THAT(
      result.faults,
      ElementsAre(
          "courts[0]." + std::string(80, 'k') +
              "…: unknown key (known here: coinPosition, name, ambience, look, hoop, "
              "shootingAreas, ball, levels, defender, turningHoop, bombs, shootFromPositions)",
          "courts[0].look.line\\x0abreak: unknown key (known here: sky, ground, lines, "
          "paint, backboard, rim, net, pole, ball)",
          "courts[0].look.sky: must be a colour \"#rrggbb\", not \"" + std::string(79, 'n') + "…"));
}

// JSON parsers commonly keep one of two equal keys and drop the other without a word, so the
// loader has to notice the second while reading.
TEST(ContentLoaderTest, AKeyGivenTwiceIsNamedByItsFullPathAtAnyDepth) {
  // The repeated "k" sits in the second element of the second list inside "x", hence x[1][1].k.
  // Repeated keys are listed in the order met and before the checks of content, so the unknown
  // name "x" comes last, and once although it was written twice.
  const auto result = ContentLoader::Parse(R"({"courts": [{"name": "A", "levels": [{},
      {"maxFailedBasketCount": 1, "maxFailedBasketCount": 2}]}],
      "assets": {"x": [[1], [2, {"k": 1, "k": 2}]], "x": 3}})");
  EXPECT_THAT(result.faults,
              ElementsAre("courts[0].levels[1].maxFailedBasketCount: is given twice in the same "
                          "object",
                          "assets.x[1][1].k: is given twice in the same object",
                          "assets.x: is given twice in the same object",
                          "assets.x: no shared variable or constant has this name"));
}

// Tries values that are well-formed and of the right type but would make the game unplayable. One
// row each takes a time, a size, an aim or a sum of coins past its limits.
TEST(ContentLoaderTest, NumbersThatNobodyCouldPlayWithAreRefused) {
  // Numbers are quoted as the parsed value is printed, not as typed: 2e9 comes back as
  // 2000000000.0 and 1e30 as 1e+30. A fault inside a list carries the index of the element, so the
  // second number of shootingHeightOffset, 1, gives no line while the first does. 1e-30 is above
  // zero and still refused, since the lowest percentage allowed is 1. "GameOver" is a text and not
  // a number, but is held to the one permitted value in the same way.
  const std::vector<FaultCase> cases = {
      {"a ball that vanishes at once",
       R"({"courts": [{"name": "A", "levels": [{}]}], "assets": {"ballLifeTime": 0}})",
       {"assets.ballLifeTime: 0 must be from 0.5 to 60 s"}},
      {"a ball that vanished before it was thrown",
       R"({"courts": [{"name": "A", "levels": [{}]}], "assets": {"ballLifeTime": -1}})",
       {"assets.ballLifeTime: -1 must be from 0.5 to 60 s"}},
      {"a ring ten metres wide",
       R"({"courts": [{"name": "A", "levels": [{}], "hoop": {"rimRadius": 10}}]})",
       {"courts[0].hoop.rimRadius: 10 must be from 0.1 to 0.5 m"}},
      {"arcs two million kilometres high",
       R"({"courts": [{"name": "A", "levels": [{}]}],
           "shooter": {"shootingHeightOffset": [2e9, 1]}})",
       {"shooter.shootingHeightOffset[0]: 2000000000.0 must be from 0 to 10 m"}},
      {"aim errors beyond the sky",
       R"({"courts": [{"name": "A", "levels": [{}]}],
           "shooter": {"shootingRange": 1e30, "stayInRangePercentage": 1e-30,
                       "waitBeforeNextShoot": 1e30}})",
       {"shooter.waitBeforeNextShoot: 1e+30 must be from 0 to 10 s",
        "shooter.shootingRange: 1e+30 must be from 0 to 5 m",
        "shooter.stayInRangePercentage: 1e-30 must be from 1 to 100 percent"}},
      {"negative coins and durations",
       R"({"courts": [{"name": "A", "levels": [{}]}],
           "assets": {"firstPlayCoinCount": -50, "coinCountOnEachLevel": -1,
                      "cameraAnimationDuration": -0.5}})",
       {"assets.cameraAnimationDuration: -0.5 must be from 0 to 10 s",
        "assets.coinCountOnEachLevel: -1 must be from 0 to 10000 coins",
        "assets.firstPlayCoinCount: -50 must be from 0 to 1000000 coins"}},
      {"a run that starts with the level lost",
       R"({"courts": [{"name": "A", "levels": [{}]}], "assets": {"gameState": "GameOver"}})",
       {"assets.gameState: \"GameOver\" must be \"Init\": every run starts a level in \"Init\""}},
      {"a ring placed in another town",
       R"({"courts": [{"name": "A", "levels": [{}], "hoop": {"position": [0, 3, 2e9]}}]})",
       {"courts[0].hoop.position[2]: 2000000000.0 must be from -50 to 50 m"}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

// content/README.md is the format's reference: a row "| `key` | … | low to high | unit | … |"
// under a heading "### `object`" for every range the loader holds numbers to.
TEST(ContentLoaderTest, EveryRangeTheLoaderKeepsIsTheOneTheContentReadmeDocuments) {
  // The path starts at the source directory set when the test is built, so the test finds the
  // document from any working directory.
  std::ifstream readme(std::filesystem::path(HOOPCRAFT_SOURCE_DIR) / "content" / "README.md");
  ASSERT_TRUE(readme) << "content/README.md";
  // Captures the object's name from a third-level heading. It has to open the line and stand in
  // backquotes, so ordinary headings do not match.
  const std::regex heading(R"(^### `([^`]+)`)");
  // Captures the key, the low end, the high end and the unit, and skips the second column. A row
  // whose range is written in another way does not match; it would be missing from `documented`
  // and show up as a difference below.
  const std::regex row(
      R"(^\| `([A-Za-z0-9]+)` \|[^|]*\| (-?[0-9.e+]+) to (-?[0-9.e+]+) \| ([^|]*?) *\|)");
  std::map<std::string, std::string> documented;
  std::string object;
  for (std::string line; std::getline(readme, line);) {
    std::smatch match;
    // The name stays in force for the rows that follow, until the next heading replaces it.
    if (std::regex_search(line, match, heading)) object = match[1];
    if (std::regex_search(line, match, row)) {
      // The document writes a dash where a number has no unit, while the loader holds an empty
      // text there.
      const std::string unit = match[4] == "—" ? "" : std::string(match[4]);
      // Reading the ends as numbers and printing them again makes different spellings equal, so
      // 1e2 in the document agrees with 100 in the loader.
      documented[object + " " + std::string(match[1])] =
          fmt::format("{} to {} {}", std::stod(match[2]), std::stod(match[3]), unit);
    }
  }
  std::map<std::string, std::string> kept;
  for (const ContentKeys::Listed& each : ContentKeys::Numbers()) {
    kept[fmt::format("{} {}", each.object, each.key)] =
        fmt::format("{} to {} {}", each.range.low, each.range.high, each.range.unit);
  }
  // Compares the two maps whole, so it fails in both directions: for a range the document lacks or
  // gives differently, and for a documented row the loader does not enforce. Whoever changes a
  // range has to change both places.
  EXPECT_EQ(documented, kept);

  // A shared number that content may start is held to a range as well.
  for (const Catalogue::Entry& entry : Catalogue::Entries()) {
    // These are the player's own choices. Content may not set them, as the table of faults above
    // shows, so they need no range.
    if (Constants::Accessibility::IsChoice(entry.name)) continue;
    // A vector counts as a number here, because each of its components is checked against the
    // range.
    const bool number = std::holds_alternative<int32_t>(entry.start) ||
                        std::holds_alternative<float>(entry.start) ||
                        std::holds_alternative<glm::vec3>(entry.start);
    // An equality and not an implication: a number must have an entry, and a value of another type
    // must not have one.
    EXPECT_EQ(number, ContentKeys::FindAsset(entry.name) != nullptr) << entry.name;
  }
}

// Gives the loader a path to each kind of thing that is not a regular file and expects one line
// naming the path and the kind. The last part reads a proper file, to show that the refusals do
// not catch good ones.
TEST(ContentLoaderTest, OnlyARegularFileIsReadAsContent) {
  testing::TempDir dir;
  const auto missing = dir.Path() / "missing.json";
  EXPECT_THAT(ContentLoader::FromFile(missing).faults,
              ElementsAre(missing.string() + ": does not exist"));
  EXPECT_THAT(ContentLoader::FromFile(dir.Path()).faults,
              ElementsAre(dir.Path().string() + ": is a directory; content is read from a regular "
                                                "file"));
  // Opening a pipe to read would wait for a writer that never comes.
  const auto pipe = dir.Path() / "pipe.json";
  // Has to succeed, or the loader would find nothing at the path and the next check would fail for
  // the wrong reason.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THAT(ContentLoader::FromFile(pipe).faults,
              ElementsAre(pipe.string() + ": is a pipe; content is read from a regular file"));
  // A character device: it exists and is neither a directory nor a pipe, so it gets the general
  // wording.
  EXPECT_THAT(ContentLoader::FromFile("/dev/null").faults,
              ElementsAre("/dev/null: is not a regular file; content is read from a regular file"));
  // A file name may contain bytes that are not UTF-8 and even line breaks. They are escaped in the
  // fault as \xff and \x0a, just like text from inside a file.
  const auto oddName = dir.Path() / "odd\xff\nname.json";
  EXPECT_THAT(ContentLoader::FromFile(oddName).faults,
              ElementsAre(dir.Path().string() + "/odd\\xff\\x0aname.json: does not exist"));

  const auto file = dir.Path() / "content.json";
  // The stream is a temporary, so it is closed at the end of this statement and the text is on
  // disk before the loader opens the file.
  std::ofstream(file) << R"({"courts": [{"name": "A", "levels": [{"requiredBasketCount": 2}]}]})";
  const auto result = ContentLoader::FromFile(file);
  ASSERT_THAT(result.faults, IsEmpty());
  EXPECT_EQ(result.content.courts.at(0).levels.at(0).requiredBasketCount, 2);
}

}  // namespace
}  // namespace hoopcraft
