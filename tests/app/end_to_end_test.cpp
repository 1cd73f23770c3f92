#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_app.h"
#include "app/hoopcraft_process.h"
#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/ui/text_label.h"
#include "scenes/content_loader.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::DataKeys;
using Constants::GameState;
using ::testing::Contains;
using testing::RunHoopcraft;

nlohmann::json RunFrames(const std::filesystem::path& data, int frames) {
  const auto result =
      RunHoopcraft({"--headless", "--frames", std::to_string(frames), "--data-dir", data.string()});
  EXPECT_EQ(result.status, 0) << result.err;
  return nlohmann::json::parse(result.out);
}

// The game as tests, the automation console and the bot see it: the same set-up as the
// executable, in this process.
class PlayedGame {
 public:
  explicit PlayedGame(const std::filesystem::path& data)
      : game({ContentLoader::BuiltIn().content, data, 1, false}) {
    game.Start();
    game.RunFrames(10);
  }

  void Throw(const char* result) {
    auto& assets = game.GetEngine().Assets();
    assets.Get<platform::EventChannel<platform::GameObject*>>("onShoot").Raise(nullptr);
    game.RunFrames(30);
    assets.Get<platform::EventChannel<platform::GameObject*>>(result).Raise(nullptr);
    game.RunFrames(30);
  }
  void Play(const std::string& throws) {
    State().SetValue(GameState::GameStarted);
    for (char each : throws) Throw(each == 'B' ? "onScoredTheShot" : "onMissedTheShot");
  }
  void Next() {
    game.GetEngine().Assets().Get<platform::EventChannel<void>>("onNextLevelButtonClicked").Raise();
    game.RunFrames(10);
  }
  platform::Variable<std::string>& State() {
    return game.GetEngine().Assets().Get<platform::Variable<std::string>>("gameState");
  }
  int32_t Int(std::string_view name) {
    return game.GetEngine().Assets().Get<platform::Variable<int32_t>>(name).Value();
  }
  platform::PersistentStore& Store() {
    return *game.GetEngine().Service<platform::PersistentStore>();
  }

  GameApp game;
};

TEST(EndToEndTest, TheGameResumesTheSavedLevelCountsTheShotsAndSavesEachLevelEnd) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  ASSERT_EQ(RunFrames(data, 1)["currentLevel"], 1) << "a first run starts at the first level";
  {
    platform::Logger log;
    log.SetStderrEnabled(false);
    auto store = platform::PersistentStore::Open(data / "save.db", log);
    store->SaveInt(DataKeys::CurrentZone, 2);
    store->SaveInt(DataKeys::CurrentZoneLevel, 4);
  }

  const nlohmann::json resumed = RunFrames(data, 10);
  EXPECT_EQ(resumed["frames"], 10);
  EXPECT_EQ(resumed["gameState"], GameState::Init);
  EXPECT_EQ(resumed["currentZone"], 2);
  EXPECT_EQ(resumed["currentZoneLevel"], 4);
  EXPECT_EQ(resumed["currentLevel"], 10) << "6 levels of the first court, then the fourth";

  {
    PlayedGame played(data);
    ASSERT_EQ(played.State().Value(), GameState::Init);
    // Riverside, level 4: 6 baskets, at most 3 misses.
    played.Play("BBMBBMBB");
    EXPECT_EQ(played.State().Value(), GameState::GameComplete);
    EXPECT_EQ(played.Int("allShootCount"), 8);
    EXPECT_EQ(played.Int("currentScore"), 6);
    EXPECT_EQ(played.Int("currentGameShootPercentage"), 75);
    EXPECT_EQ(played.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 8);
    EXPECT_EQ(played.Store().LoadInt(DataKeys::AllTimeArcadeSuccessShootCount, -1), 6);

    played.Next();
    EXPECT_EQ(played.State().Value(), GameState::Init);
    EXPECT_EQ(played.Store().LoadInt(DataKeys::CurrentZoneLevel, -1), 5);
    // Level 5: 7 baskets, at most 3 misses.
    played.Play("BMMM");
    EXPECT_EQ(played.State().Value(), GameState::GameOver);
    EXPECT_EQ(played.Int("currentGameShootPercentage"), 25);
    EXPECT_EQ(played.Int("allTimeArcadeShootPercentage"), 58);  // 7 of 12
    EXPECT_EQ(played.Store().LoadInt(DataKeys::AllTimeArcadeShootCount, -1), 12);

    // The game manager's at each level end; the haptic manager plays its selection patterns
    // for every basket, miss and level end besides.
    std::vector<std::string> levelEnds;
    for (const auto* event : played.game.GetEngine().Events().OfKind("haptic")) {
      const std::string pattern = (*event->fields)["pattern"].get<std::string>();
      if (pattern != "selection") levelEnds.push_back(pattern);
    }
    EXPECT_THAT(levelEnds, ::testing::ElementsAre("success", "failure"));
  }

  const nlohmann::json next = RunFrames(data, 10);
  EXPECT_EQ(next["gameState"], GameState::Init);
  EXPECT_EQ(next["currentZoneLevel"], 5);
  EXPECT_EQ(next["currentLevel"], 11);
  const std::string log = testing::ReadAll(data / "hoopcraft.log");
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

// The level-complete card names the level just won and the session advances on its button,
// but the win is saved as the level is won: a game closed on the card starts at the next level.
TEST(EndToEndTest, AWinIsSavedAsTheLevelIsWonSoAGameClosedOnTheCardGoesOn) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  {
    PlayedGame played(data);
    played.Play("BBB");  // the first level asks for 3 baskets
    ASSERT_EQ(played.State().Value(), GameState::GameComplete);
    played.game.RunFrames(90);  // the card shows a second after the level's end
    const platform::GameObject* card = played.game.GetEngine().Find("UI/GameCompleteMenu");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->ActiveInHierarchy());
    EXPECT_EQ(played.Int("currentLevel"), 1) << "the card names the level just won";
    EXPECT_EQ(played.Int("currentZoneLevel"), 1);
  }
  const nlohmann::json closedOnTheCard = RunFrames(data, 10);
  EXPECT_EQ(closedOnTheCard["gameState"], GameState::Init);
  EXPECT_EQ(closedOnTheCard["currentZoneLevel"], 2);
  EXPECT_EQ(closedOnTheCard["currentLevel"], 2);

  // Pressing NEXT LEVEL after the win was saved moves one level on, not two.
  {
    PlayedGame played(data);
    played.Play("BBBB");  // the second level asks for 4
    ASSERT_EQ(played.State().Value(), GameState::GameComplete);
    played.Next();
    EXPECT_EQ(played.Int("currentLevel"), 3);
  }
  EXPECT_EQ(RunFrames(data, 1)["currentLevel"], 3);
}

// A save.db that is a link to nowhere cannot be written: the store plays from memory, and the
// player is told so on the main menu as well as in the log.
TEST(EndToEndTest, AStoreThatCannotSaveSaysSoOnTheMainMenu) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directories(data);
  auto warning = [](PlayedGame& played) {
    return played.game.GetEngine().Find("UI/MainMenu/SaveWarning/Text");
  };
  {
    PlayedGame saving(data);
    EXPECT_EQ(warning(saving), nullptr) << "nothing to say while saves work";
  }
  std::filesystem::remove(data / "save.db");
  std::filesystem::create_symlink(dir.Path() / "nowhere" / "save.db", data / "save.db");
  PlayedGame played(data);
  const platform::GameObject* note = warning(played);
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->ActiveInHierarchy());
  const auto* text = note->GetComponent<platform::TextLabel>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "progress can't be saved");
  EXPECT_THAT(testing::ReadAll(data / "hoopcraft.log"),
              ::testing::HasSubstr("progress can't be saved"));
}

TEST(EndToEndTest, ASaveBeyondASmallerContentFilePlaysItsLastLevelAndKeepsTheSave) {
  testing::TempDir dir;
  const auto data = dir.Path() / "data";
  {
    PlayedGame played(data);
    played.Store().SaveInt(DataKeys::CurrentZone, 3);
    played.Store().SaveInt(DataKeys::CurrentZoneLevel, 7);
  }
  const auto small = dir.Path() / "small.json";
  std::ofstream(small) << R"({"courts": [{"name": "Yard", "levels": [{}, {}]}]})";
  const auto result = RunHoopcraft(
      {"--headless", "--frames", "5", "--data-dir", data.string(), "--content", small.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto summary = nlohmann::json::parse(result.out);
  EXPECT_EQ(summary["currentZone"], 1);
  EXPECT_EQ(summary["currentZoneLevel"], 2);
  EXPECT_THAT(result.err, ::testing::HasSubstr("saved progress zone 3, level 7 lies outside the "
                                               "content; playing zone 1, level 2"));

  const nlohmann::json back = RunFrames(data, 5);
  EXPECT_EQ(back["currentZone"], 3) << "the built-in courts find the progress intact";
  EXPECT_EQ(back["currentZoneLevel"], 7);
  EXPECT_EQ(back["currentLevel"], 20);
}

}  // namespace
}  // namespace hoopcraft
