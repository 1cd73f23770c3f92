/*
 * Drives one level object through the shared assets it is wired to and checks how baskets and
 * misses move the counters and the game state. The fixture hands out the same variables and
 * channels the level holds, so a test acts on the level by writing a state, raising a shot or
 * switching the object on and off. The tests write the state before switching the level on,
 * because what it does at that moment depends on the state it finds.
 */
#include "core/level_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/constants/game_state.h"
#include "platform/app/engine.h"
#include "scenes/asset_wiring.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;

// One level object on its own, wired to the catalogue's assets.
class LevelFixture {
 public:
  explicit LevelFixture(int32_t baskets = 3, bool inARow = false, int32_t misses = 3) {
    engine.Log().SetStderrEnabled(false);
    Catalogue::Create(engine);
    const AssetWiring wire(engine.Assets());
    object = &engine.CreateObject("Level");
    // Switched off while its fields are filled in, since being switched on already makes it act on
    // the state and the counters. Each test switches it on when its own state is in place.
    object->SetActive(false);
    level = &object->AddComponent<LevelSettings>();
    level->requiredBasketCount = baskets;
    level->shouldScoreInARow = inARow;
    level->maxFailedBasketCount = misses;
    level->gameState = wire.Variable<std::string>("gameState");
    level->scoredShootCountInCurrentLevel =
        wire.Variable<int32_t>("scoredShootCountInCurrentLevel");
    level->missedShootCountInCurrentLevel =
        wire.Variable<int32_t>("missedShootCountInCurrentLevel");
    level->onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
    level->onMissedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
    engine.AwakenNewObjects();
  }

  // Each character is one shot: B raises the basket channel, any other character the miss channel.
  // The object the channel carries is null, as the rules rest on the channel alone.
  void Play(const std::string& throws) {
    for (char each : throws) {
      const char* channel = each == 'B' ? "onScoredTheShot" : "onMissedTheShot";
      engine.Assets().Get<platform::EventChannel<GameObject*>>(channel).Raise(nullptr);
    }
  }
  int32_t Baskets() { return Int("scoredShootCountInCurrentLevel").Value(); }
  int32_t Misses() { return Int("missedShootCountInCurrentLevel").Value(); }
  platform::Variable<int32_t>& Int(std::string_view name) {
    return engine.Assets().Get<platform::Variable<int32_t>>(name);
  }
  platform::Variable<std::string>& State() {
    return engine.Assets().Get<platform::Variable<std::string>>("gameState");
  }
  size_t StateChanges() { return engine.Events().OfKind("state").size(); }

  platform::Engine engine;
  GameObject* object = nullptr;
  LevelSettings* level = nullptr;
};

// The level's three settings, the shots thrown at it, and the counters and state they must leave
// behind.
struct RuleCase {
  const char* name;
  int32_t baskets;
  bool inARow;
  int32_t misses;
  std::string throws;  // B: basket, M: miss
  int32_t basketCount, missCount;
  std::string state;
};

// In a row, a miss sets the baskets back to 0 but still counts itself: BBMBBB ends with 3 baskets
// and 1 miss. Completion is decided by a basket, so with 0 baskets required three misses leave the
// level in play and the first basket completes it.
TEST(LevelSettingsTest, BasketsAndMissesEndTheLevelAsTheRulesSay) {
  const std::vector<RuleCase> cases = {
      {"defaults", 3, false, 3, "BMBMB", 3, 2, GameState::GameComplete},
      {"defaults, third miss", 3, false, 3, "BMMBM", 2, 3, GameState::GameOver},
      {"in a row: a miss resets the baskets", 3, true, 3, "BBM", 0, 1, GameState::GameStarted},
      {"in a row: three more complete", 3, true, 3, "BBMBBB", 3, 1, GameState::GameComplete},
      {"no miss limit", 3, false, 0, "MMMMMMMMMMMM", 0, 12, GameState::GameStarted},
      {"no miss limit, then baskets", 2, false, 0, "MMMMMBB", 2, 5, GameState::GameComplete},
      {"a negative limit is no limit", 3, false, -1, "MMMM", 0, 4, GameState::GameStarted},
      {"a limit of one", 3, false, 1, "BM", 1, 1, GameState::GameOver},
      {"0 baskets: misses never complete", 0, false, 0, "MMM", 0, 3, GameState::GameStarted},
      {"0 baskets: the first basket does", 0, false, 0, "MB", 1, 1, GameState::GameComplete},
      {"-2 baskets: the first basket does", -2, false, 3, "B", 1, 0, GameState::GameComplete},
      {"baskets after the end count again", 2, false, 3, "BBBB", 4, 0, GameState::GameComplete},
      {"ten baskets", 10, false, 2, "BBBBBMBBBBB", 10, 1, GameState::GameComplete},
  };
  for (const RuleCase& each : cases) {
    SCOPED_TRACE(each.name);
    LevelFixture fixture(each.baskets, each.inARow, each.misses);
    // Set before the shots, so a case that expects GameStarted proves that no shot ended the
    // level.
    fixture.State().SetValue(GameState::GameStarted);
    fixture.object->SetActive(true);
    fixture.Play(each.throws);
    EXPECT_EQ(fixture.Baskets(), each.basketCount);
    EXPECT_EQ(fixture.Misses(), each.missCount);
    EXPECT_EQ(fixture.State().Value(), each.state);
  }
}

TEST(LevelSettingsTest, ABasketAfterTheLevelIsCompleteWritesTheSameStateAndNotifiesNobody) {
  LevelFixture fixture(1);
  fixture.State().SetValue(GameState::GameStarted);
  fixture.object->SetActive(true);
  fixture.Play("B");
  const size_t changes = fixture.StateChanges();
  fixture.Play("B");
  // The second basket still raises the counter to 2, but GameComplete written over GameComplete is
  // no change and adds no state event.
  EXPECT_EQ(fixture.StateChanges(), changes);
  EXPECT_EQ(fixture.Baskets(), 2);
}

TEST(LevelSettingsTest, SwitchedOnDuringInitItResetsTheCountersAtOnce) {
  LevelFixture fixture;
  fixture.Int("scoredShootCountInCurrentLevel").SetValue(2);
  fixture.Int("missedShootCountInCurrentLevel").SetValue(1);
  fixture.object->SetActive(true);  // the state starts as "Init"
  EXPECT_EQ(fixture.Baskets(), 0);
  EXPECT_EQ(fixture.Misses(), 0);
}

TEST(LevelSettingsTest, SwitchedOnAfterALevelEndItKeepsTheCountersUntilInit) {
  LevelFixture fixture;
  // The state is not Init, so switching the level on leaves the 3 baskets in place until Init is
  // written.
  fixture.State().SetValue(GameState::GameComplete);
  fixture.Int("scoredShootCountInCurrentLevel").SetValue(3);
  fixture.object->SetActive(true);
  EXPECT_EQ(fixture.Baskets(), 3);
  fixture.State().SetValue(GameState::Init);
  EXPECT_EQ(fixture.Baskets(), 0);
}

TEST(LevelSettingsTest, AnInactiveLevelNeitherCountsNorReacts) {
  LevelFixture fixture(1, false, 1);
  fixture.State().SetValue(GameState::GameStarted);
  fixture.object->SetActive(true);
  fixture.object->SetActive(false);
  fixture.Play("BM");
  fixture.State().SetValue(GameState::Init);
  // Written after one Init and before the next: a level that still listened would set the 5 back
  // to 0.
  fixture.Int("scoredShootCountInCurrentLevel").SetValue(5);
  fixture.State().SetValue(GameState::GameStarted);
  fixture.State().SetValue(GameState::Init);
  EXPECT_EQ(fixture.Baskets(), 5);
  EXPECT_EQ(fixture.Misses(), 0);
  EXPECT_EQ(fixture.State().Value(), GameState::Init);
}

}  // namespace
}  // namespace hoopcraft
