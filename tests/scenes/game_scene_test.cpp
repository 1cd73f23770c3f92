#include "scenes/game_scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "core/game_manager.h"
#include "core/level_settings.h"
#include "core/zone_settings.h"
#include "scenes/content_loader.h"
#include "support/game_world.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::GameObject;
using ::testing::ElementsAre;
using testing::GameWorld;

TEST(GameSceneTest, TheBuiltInCourtsBecomeZoneAndLevelObjectsUnderTheGameManager) {
  const ContentLoader::Result loaded = ContentLoader::BuiltIn();
  ASSERT_TRUE(loaded.Ok());
  GameWorld world(loaded.content);
  world.LoadAndStart();

  GameObject* game = world.engine.Find("Game");
  ASSERT_NE(game, nullptr);
  auto* manager = game->GetComponent<GameManager>();
  ASSERT_NE(manager, nullptr);
  // The size checks are fatal because the loops below index the manager's and the zones' lists by
  // the content's positions.
  ASSERT_EQ(manager->zones.size(), loaded.content.courts.size());
  for (size_t z = 0; z < loaded.content.courts.size(); ++z) {
    const Content::Court& court = loaded.content.courts[z];
    // Object names count from 1 and lists from 0, so zone 0 is Game/Courts/Court1 and its level 0
    // is Game/Courts/Court1/Level1.
    const std::string zonePath = "Game/Courts/Court" + std::to_string(z + 1);
    GameObject* zoneObject = world.engine.Find(zonePath);
    ASSERT_NE(zoneObject, nullptr) << zonePath;
    ZoneSettings* zone = manager->zones[z];
    // Compares addresses: the manager's entry must be the component on the object found by path,
    // so list order and object names agree.
    EXPECT_EQ(&zone->Owner(), zoneObject);
    EXPECT_EQ(zone->name, court.name);
    ASSERT_EQ(zone->levels.size(), court.levels.size());
    // The zone object holds its levels as children and nothing else.
    ASSERT_EQ(zoneObject->ChildCount(), court.levels.size());
    for (size_t l = 0; l < court.levels.size(); ++l) {
      const std::string levelPath = zonePath + "/Level" + std::to_string(l + 1);
      LevelSettings* level = zone->levels[l];
      EXPECT_EQ(level->Owner().Path(), levelPath);
      EXPECT_EQ(level->requiredBasketCount, court.levels[l].requiredBasketCount) << levelPath;
      EXPECT_EQ(level->shouldScoreInARow, court.levels[l].shouldScoreInARow) << levelPath;
      EXPECT_EQ(level->maxFailedBasketCount, court.levels[l].maxFailedBasketCount) << levelPath;
    }
  }
  EXPECT_THAT(world.ActiveLevels(), ElementsAre("1/1"));
}

// Stand-ins for the components whose handler order on the shot channels matters.
//
// ShotWitness notes each basket and miss it hears with the level's basket count and the state
// at that moment; it listens while active, as the shooter and the level progress display do.
class ShotWitness : public platform::ComponentOf<ShotWitness> {
 public:
  // The journal belongs to the test and is only pointed to here; both witnesses write to the same
  // one.
  ShotWitness(std::vector<std::string>* journal, std::string label)
      : _journal(journal), _label(std::move(label)) {}

  // Each note has the form "shooter B 0 GameStarted": label, B for a basket or M for a miss,
  // basket count, state. Both values are read when the handler runs, so the count tells whether
  // the level had already counted that shot.
  void OnActivate() override {
    auto& assets = GetEngine().Assets();
    auto& baskets = assets.Get<platform::Variable<int32_t>>("scoredShootCountInCurrentLevel");
    auto& state = assets.Get<platform::Variable<std::string>>("gameState");
    auto note = [this, &baskets, &state](const char* what) {
      _journal->push_back(_label + " " + what + " " + std::to_string(baskets.Value()) + " " +
                          state.Value());
    };
    using Channel = platform::EventChannel<GameObject*>;
    // `note` is copied into each handler because it is a local of this method. UntilDeactivated
    // ends the subscriptions with the component's active time, so a witness under a hidden parent
    // writes nothing.
    UntilDeactivated(
        assets.Get<Channel>("onScoredTheShot").Observe([note](GameObject*) { note("B"); }));
    UntilDeactivated(
        assets.Get<Channel>("onMissedTheShot").Observe([note](GameObject*) { note("M"); }));
  }

 private:
  std::vector<std::string>* _journal;
  std::string _label;
};

// Shows its first child (the main menu) on "Init" and hides it when a level ends, as the menu
// flow does with its panels.
class MenuSwitcher : public platform::ComponentOf<MenuSwitcher> {
 public:
  // The child is looked up when the state changes, not here, which lets the test add this
  // component before it creates the menu below it.
  void OnActivate() override {
    auto& state = GetEngine().Assets().Get<platform::Variable<std::string>>("gameState");
    UntilDeactivated(state.Observe([this](const std::string& value) {
      if (value == GameState::Init) Owner().Child(0).SetActive(true);
      if (value == GameState::GameOver || value == GameState::GameComplete) {
        Owner().Child(0).SetActive(false);
      }
    }));
  }
};

TEST(GameSceneTest, TheShooterHearsResultsBeforeTheLevelAndTheLevelDisplayAfterIt) {
  GameWorld world(testing::CourtsOf({2}, {2, false, 2}));
  std::vector<std::string> journal;
  // Stages are added before LoadAndStart, which runs them. Objects made in BeforeCourts subscribe
  // ahead of the levels and those made in AfterCourts behind them, and a channel calls its
  // handlers in that order.
  world.scene.AddStage(GameScene::Stage::BeforeCourts, [&journal](platform::Engine& engine) {
    engine.CreateObject("Shooting").AddComponent<ShotWitness>(&journal, "shooter");
  });
  world.scene.AddStage(GameScene::Stage::AfterCourts, [&journal](platform::Engine& engine) {
    GameObject& ui = engine.CreateObject("Ui");
    ui.AddComponent<MenuSwitcher>();
    engine.CreateObject("MainMenu", &ui).AddComponent<ShotWitness>(&journal, "progress");
  });
  world.LoadAndStart();

  world.State().SetValue(GameState::GameStarted);
  world.Throw("onScoredTheShot", 2);  // completes level 1
  ASSERT_EQ(world.State().Value(), GameState::GameComplete);
  world.Raise("onNextLevelButtonClicked");
  ASSERT_THAT(world.ActiveLevels(), ElementsAre("1/2"));
  world.State().SetValue(GameState::GameStarted);
  world.Throw("onScoredTheShot");
  world.Throw("onMissedTheShot", 2);  // fails level 2

  // Five shots reach two witnesses, yet there are eight lines and not ten. On the first basket the
  // shooter reads 0, the level counts it and the display reads 1. On the second the shooter reads
  // 1, then the level ends, MenuSwitcher hides the menu, and the display has stopped listening
  // before its turn comes. The second miss in level 2 loses its "progress" line in the same way.
  EXPECT_THAT(journal, ElementsAre("shooter B 0 GameStarted", "progress B 1 GameStarted",
                                   "shooter B 1 GameStarted",  // the level ends after this
                                   "shooter B 0 GameStarted", "progress B 1 GameStarted",
                                   "shooter M 1 GameStarted", "progress M 1 GameStarted",
                                   "shooter M 1 GameStarted"));
  EXPECT_EQ(world.State().Value(), GameState::GameOver);
}

}  // namespace
}  // namespace hoopcraft
