/*
 * Checks how the loader reads the economy's part of the content: bombs, coin places, throwables,
 * and coin tuning. The first test holds the built-in data to a few rules of the game, the second
 * reads a small correct text, and the third runs a table of faulty texts against the exact
 * messages they must give. Parse gathers the faults of a text instead of stopping at the first, so
 * one text can carry several mistakes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scenes/content_loader.h"

namespace hoopcraft {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Model = Content::ThrowableModel;

TEST(EconomyContentTest, TheBuiltInCourtsPutBombsOnSomeLevelsOfTheSecondAndThirdCourtsOnly) {
  const ContentLoader::Result result = ContentLoader::BuiltIn();
  ASSERT_THAT(result.faults, IsEmpty());
  const Content& content = result.content;
  EXPECT_TRUE(content.courts[0].bombs.empty()) << "a new player learns the game first";
  // Indices 1 and 2 are the second and third courts.
  for (size_t i = 1; i < 3; ++i) {
    // A set counts a level once however many bombs lie on it: bombs on levels 2 and 4 and on 4 and
    // 5 make three levels, just enough for the lower limit below.
    std::set<int32_t> levels;
    for (const Content::Bomb& bomb : content.courts[i].bombs) {
      levels.insert(bomb.levels.begin(), bomb.levels.end());
    }
    EXPECT_GE(levels.size(), 3u) << content.courts[i].name;
    EXPECT_LT(levels.size(), content.courts[i].levels.size()) << "some levels, not every one";
  }
  // Checked with ASSERT because the next line reads the first entry.
  ASSERT_GE(content.throwables.size(), 6u);
  EXPECT_EQ(content.throwables[0].model, Model::Basketball);
  std::set<Model> looks;
  // Two throwables with the same model would leave the set smaller than the list.
  for (const Content::Throwable& each : content.throwables) looks.insert(each.model);
  EXPECT_EQ(looks.size(), content.throwables.size()) << "each has a look of its own";
  EXPECT_EQ(content.coins.requiredBasketCountForCoinCreation, 10);
}

TEST(EconomyContentTest, ReadsCoinPlacesBombsThrowablesAndTheCoinTuning) {
  // The text leaves out most keys on purpose: the levels are empty objects and the first throwable
  // has only a name and a model, so a result without faults also shows that the rest has defaults.
  const auto result = ContentLoader::Parse(R"({
    "courts": [{"name": "A", "levels": [{}, {}, {}], "coinPosition": [0.5, 3.7, 5.5],
                "bombs": [{"position": [1, 0.2, 4.5], "levels": [3, 1]}]}],
    "throwables": [{"name": "Ball", "model": "basketball"},
                   {"name": "Melon", "model": "watermelon", "radius": 0.13, "mass": 2,
                    "bounciness": 0.3}],
    "coins": {"requiredBasketCountForCoinCreation": 4}
  })");
  ASSERT_THAT(result.faults, IsEmpty());
  const Content& content = result.content;
  EXPECT_EQ(content.courts[0].coinPosition, glm::vec3(0.5f, 3.7f, 5.5f));
  ASSERT_EQ(content.courts[0].bombs.size(), 1u);
  EXPECT_EQ(content.courts[0].bombs[0].position, glm::vec3(1, 0.2f, 4.5f));
  // The levels stay in the order they were written and aren't sorted.
  EXPECT_THAT(content.courts[0].bombs[0].levels, ElementsAre(3, 1));
  ASSERT_EQ(content.throwables.size(), 2u);
  EXPECT_EQ(content.throwables[0].name, "Ball");
  EXPECT_EQ(content.throwables[0].radius, 0.12f) << "the basketball's physics by default";
  EXPECT_EQ(content.throwables[1].model, Model::Watermelon);
  EXPECT_EQ(content.throwables[1].mass, 2.0f);
  EXPECT_EQ(content.coins.requiredBasketCountForCoinCreation, 4);
}

// One row of the table below: a label for the failure trace, the text to parse, and the faults it
// must give.
struct FaultCase {
  const char* name;
  const char* json;
  // The complete list in the order of reporting, with the path of the faulty value at the start of
  // each message.
  std::vector<std::string> faults;
};

// Places are judged by the whole bomb and not by its centre. A bomb at height 0.1 is a fault
// although the court begins at 0.00, because its lower part would reach below the floor. In the
// same way a bomb is refused when any of it reaches into a shooting area or the space above it
// where the ball waits.
TEST(EconomyContentTest, PlacesOffTheCourtBombsWhereTheBallWaitsAndBadThrowablesAreFaults) {
  // Paths count from 0 while level numbers count from 1. On a court of two levels the list 2, 3,
  // 0, 2, "one" is right only in its first entry: levels[1] is 3 and too high, levels[2] is 0 and
  // too low, levels[3] repeats level 2, and levels[4] is no number. In the rows with an unknown
  // key, that key is reported before the faults of the known ones, even where it comes later in
  // the text.
  const std::vector<FaultCase> cases = {
      {"coin and bomb off the court",
       R"({"courts": [{"name": "A", "levels": [{}], "coinPosition": [0, 9, 5],
           "bombs": [{"position": [12, 0.2, 4], "levels": [1]},
                     {"position": [0, 0.1, 4], "levels": [1]}]}]})",
       {"courts[0].coinPosition: [0, 9, 5] lies outside the court (it must lie wholly within x "
        "-4.30 m to 4.30 m, y 0.00 m to 5.55 m, z -1.50 m to 9.75 m)",
        "courts[0].bombs[0].position: [12, 0.2, 4] lies outside the court (it must lie wholly "
        "within x -4.30 m to 4.30 m, y 0.00 m to 5.55 m, z -1.50 m to 9.75 m)",
        "courts[0].bombs[1].position: [0, 0.1, 4] lies outside the court (it must lie wholly "
        "within x -4.30 m to 4.30 m, y 0.00 m to 5.55 m, z -1.50 m to 9.75 m)"}},
      {"a bomb in a shooting area, and one over it where the ball waits",
       R"({"courts": [{"name": "A", "levels": [{}], "bombs": [
           {"position": [1.9, 0.5, 3.6], "levels": [1]},
           {"position": [0, 2.2, 2.3], "levels": [1]}]}]})",
       {"courts[0].bombs[0].position: the bomb reaches into shootingAreas[2], where the ball "
        "waits to be thrown",
        "courts[0].bombs[1].position: the bomb reaches into shootingAreas[0], where the ball "
        "waits to be thrown"}},
      {"bomb levels",
       R"({"courts": [{"name": "A", "levels": [{}, {}], "bombs": [
           {"position": [1, 0.2, 4]}, {"position": [1, 0.2, 4], "levels": []},
           {"position": [1, 0.2, 4], "levels": [2, 3, 0, 2, "one"]}, 7,
           {"levels": [1], "size": 2}]}]})",
       {"courts[0].bombs[0].levels: missing; name the levels the bomb lies on",
        "courts[0].bombs[1].levels: must be a list of the court's level numbers (from 1), not []",
        "courts[0].bombs[2].levels[1]: 3 is not a level of this court (1 to 2)",
        "courts[0].bombs[2].levels[2]: 0 is not a level of this court (1 to 2)",
        "courts[0].bombs[2].levels[3]: level 2 is given twice",
        "courts[0].bombs[2].levels[4]: must be a whole number, not \"one\"",
        "courts[0].bombs[3]: must be an object of \"position\" and \"levels\", not 7",
        "courts[0].bombs[4].size: unknown key (known here: position, levels)",
        "courts[0].bombs[4].position: missing"}},
      {"no throwables",
       R"({"courts": [{"name": "A", "levels": [{}]}], "throwables": []})",
       {"throwables: holds no object; the player needs at least one to throw"}},
      {"throwables' names, looks and physics",
       R"({"courts": [{"name": "A", "levels": [{}]}], "throwables": [
           {"name": "Ball", "model": "frisbee"}, {"name": "Ball", "model": "volleyball"},
           {"name": "A/B", "model": "tennisBall", "mass": 0, "bounciness": -1}, {"model": 3},
           {"name": "Big", "model": "beachBall", "radius": 0.3}]})",
       {"throwables[0].model: \"frisbee\" is not a model (known: basketball, volleyball, "
        "beachBall, tennisBall, watermelon, goldenBall)",
        "throwables[1].name: \"Ball\" is already the name of throwables[0]",
        "throwables[2].name: must be a non-empty text without '/', not \"A/B\"",
        "throwables[2].mass: 0 must be from 0.01 to 10 kg",
        "throwables[2].bounciness: -1 must be from 0 to 1",
        "throwables[3].name: missing; every throwable has a name",
        "throwables[3].model: 3 is not a model (known: basketball, volleyball, beachBall, "
        "tennisBall, watermelon, goldenBall)",
        "throwables[4].radius: 0.3 m leaves no room for it inside the ring of courts[0] (0.2 m)"}},
      {"coin tuning",
       R"({"courts": [{"name": "A", "levels": [{}]}],
           "coins": {"requiredBasketCountForCoinCreation": 0, "value": 2}})",
       {"coins.value: unknown key (known here: requiredBasketCountForCoinCreation)",
        "coins.requiredBasketCountForCoinCreation: 0 must be from 1 to 1000 baskets"}},
  };
  for (const FaultCase& each : cases) {
    SCOPED_TRACE(each.name);
    // The whole list is compared in order, so a missing, an additional or a reordered fault fails
    // the row. The parts of a text that are correct must therefore give no message at all.
    EXPECT_THAT(ContentLoader::Parse(each.json).faults, ElementsAreArray(each.faults));
  }
}

}  // namespace
}  // namespace hoopcraft
