/*
 * Drives AdManager through an engine and a scripted advert network to check which finished games
 * bring an advert and how play stops around it. A test sets `withAds` and `cooldown` first, since
 * Load and the scene build read them, then raises a button channel and looks at the adverts shown,
 * the manager's count and the time scale. The threshold and the remote cooldown are statics that
 * outlive a test, so the fixture resets them at both ends.
 */
#include "services/ad_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "platform/app/runner.h"
#include "platform/scene/game_object.h"
#include "platform/services/interstitial_ads.h"
#include "services/remote_config_manager.h"

namespace hoopcraft {
namespace {

using ::testing::ElementsAre;

// An advert network the test controls: ready or not, and an advert ends when the test says.
class ScriptedAds : public platform::InterstitialAds {
 public:
  bool IsInterstitialReady() const override { return ready && !showing; }
  void ShowInterstitial() override {
    ++shown;
    showing = true;
  }
  bool IsShowing() const override { return showing; }
  // `showing` is cleared before the event goes out, so listeners find no advert on screen.
  void Complete() {
    showing = false;
    _completed.Raise("scripted", "between-games");
  }

  bool ready = true;
  bool showing = false;
  int shown = 0;
};

class AdManagerTest : public ::testing::Test {
 protected:
  AdManagerTest() {
    engine.Log().SetStderrEnabled(false);
    Catalogue::Create(engine);
    RemoteConfigManager::ShowAdPerXGame = 2;
    RemoteConfigManager::RemoteAdCooldownSeconds.reset();
    // Registered as a callback, so each LoadScene builds another AdManager.
    engine.RegisterScene("Game", {[this](platform::Engine& each) { Build(each); }});
  }
  ~AdManagerTest() override {
    RemoteConfigManager::ShowAdPerXGame = 2;
    RemoteConfigManager::RemoteAdCooldownSeconds.reset();
  }

  void Build(platform::Engine& each) {
    auto& manager = each.CreateObject("AdManager").AddComponent<AdManager>();
    // Looked up by name, so the test raises the very channels the manager holds.
    manager.onRestartLevelButtonClicked = &Channel("onRestartLevelButtonClicked");
    manager.onNextLevelButtonClicked = &Channel("onNextLevelButtonClicked");
    manager.onGameQuit = &Channel("onGameQuit");
    manager.adCooldownSeconds = cooldown;
  }
  void Load() {
    // Installed once, before the scene first loads; a later Load keeps the same network and its
    // count of adverts. The engine owns it, and `ads` only borrows it.
    if (withAds && ads == nullptr) {
      ads = &static_cast<ScriptedAds&>(
          engine.SetService<platform::InterstitialAds>(std::make_unique<ScriptedAds>()));
    }
    engine.LoadScene("Game");
    runner.Step();
  }

  platform::EventChannel<void>& Channel(const char* name) {
    return engine.Assets().Get<platform::EventChannel<void>>(name);
  }
  // One finished game, then an advert (if one came) watched to its end at once.
  bool FinishGame(const char* channel = "onNextLevelButtonClicked") {
    const int before = ads ? ads->shown : 0;
    Channel(channel).Raise();
    runner.Step();
    if (ads == nullptr) return false;
    // Completed at once, so the network is ready again for the next game.
    if (ads->showing) ads->Complete();
    return ads->shown > before;
  }
  std::string Games(int count) {
    std::string shown;
    for (int i = 0; i < count; ++i) shown += FinishGame() ? "A" : ".";
    return shown;
  }
  float TimeScale() { return engine.Time().TimeScale(); }

  platform::Engine engine;
  platform::Runner runner{engine};
  ScriptedAds* ads = nullptr;
  bool withAds = true;
  int32_t cooldown = 0;
};

TEST_F(AdManagerTest, TheCountStartsAtTwoSoTheFirstGameShowsAnAdvertAtTheDefaultThreshold) {
  Load();
  EXPECT_EQ(AdManager::Instance()->PassedGameCount(), 2);
  // Traced: 2 + 1 = 3 passes the threshold of 2 and the advert takes the count to 0; the games
  // after it make 1, 2 (advert), 1, 2 (advert).
  EXPECT_EQ(Games(5), "A.A.A");
}

TEST_F(AdManagerTest, AThresholdOfThreeShowsEveryThirdGameAndRetriesWhenNoneIsReady) {
  Load();
  RemoteConfigManager::ShowAdPerXGame = 3;
  EXPECT_EQ(Games(1), "A") << "2 + 1 reaches 3";
  EXPECT_EQ(Games(3), "..A");
  ads->ready = false;
  EXPECT_EQ(Games(3), "...") << "games 1 and 2 wait anyway; game 3 finds none ready";
  ads->ready = true;
  // The failed try left the count standing; from 0 this game would have been only the first of
  // three.
  EXPECT_EQ(Games(1), "A") << "the next game tries again";
  EXPECT_EQ(AdManager::Instance()->PassedGameCount(), 0);
}

TEST_F(AdManagerTest, AThresholdOfZeroOrLessShowsAnAdvertAfterEveryGame) {
  Load();
  for (const int threshold : {0, -4}) {
    RemoteConfigManager::ShowAdPerXGame = threshold;
    EXPECT_EQ(Games(3), "AAA") << threshold;
  }
}

TEST_F(AdManagerTest, ARestartANextLevelAndAQuitEachCountOneGame) {
  Load();
  // Out of reach, so no advert resets the count between the channels.
  RemoteConfigManager::ShowAdPerXGame = 100;
  for (const char* channel :
       {"onRestartLevelButtonClicked", "onNextLevelButtonClicked", "onGameQuit"}) {
    const int32_t before = AdManager::Instance()->PassedGameCount();
    FinishGame(channel);
    EXPECT_EQ(AdManager::Instance()->PassedGameCount(), before + 1) << channel;
  }
}

TEST_F(AdManagerTest, PlayStopsWhileTheAdvertShowsAndRunsAtNormalSpeedOnceItCompletes) {
  Load();
  // Raised directly, because FinishGame would complete the advert at once.
  Channel("onGameQuit").Raise();
  ASSERT_TRUE(ads->showing);
  EXPECT_EQ(TimeScale(), 0);
  runner.RunSeconds(10);
  EXPECT_EQ(TimeScale(), 0) << "the game waits for the advert";
  ads->Complete();
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(AdManagerTest, AnAdvertThatNeverCompletesGivesPlayBackAfterSixtySecondsOfWallTime) {
  Load();
  Channel("onNextLevelButtonClicked").Raise();
  ASSERT_EQ(TimeScale(), 0);
  // 59.9 + 0.2 = 60.1 s crosses the limit. Play time stands still at scale 0, so only unscaled
  // time can get there.
  runner.RunSeconds(59.9);
  EXPECT_EQ(TimeScale(), 0);
  runner.RunSeconds(0.2);
  EXPECT_EQ(TimeScale(), 1);
  const auto* line = engine.Events().OfKind("log").back();
  EXPECT_EQ((*line->fields)["line"],
            "the advert shown 60 s ago has not reported its end; play goes on without it");
  ads->Complete();
  EXPECT_EQ(TimeScale(), 1) << "a late completion changes nothing";
}

TEST_F(AdManagerTest, OneManagerLivesForTheWholeRunAndKeepsItsCount) {
  Load();
  RemoteConfigManager::ShowAdPerXGame = 100;
  Games(3);
  const AdManager* first = AdManager::Instance();
  Load();
  Load();
  EXPECT_EQ(AdManager::Instance(), first);
  EXPECT_EQ(AdManager::Instance()->PassedGameCount(), 5);
  int managers = 0;
  for (const auto& root : engine.Roots()) managers += root->Name() == "AdManager" ? 1 : 0;
  EXPECT_EQ(managers, 1) << "the reloaded scenes' copies went at once";
  FinishGame();
  EXPECT_EQ(AdManager::Instance()->PassedGameCount(), 6) << "and counted nothing";
}

TEST_F(AdManagerTest, WithTheCooldownOnTheFirstGameShowsNoneAndAdvertsKeepTheirDistance) {
  cooldown = 30;
  Load();
  // 2 + 1 reaches the threshold, but it is the session's first game.
  EXPECT_EQ(Games(1), ".");
  // The game held back still counted, so this one stands past the threshold of 2.
  EXPECT_EQ(Games(1), "A");
  runner.RunSeconds(20);
  EXPECT_EQ(Games(3), "...") << "20 s after the last one";
  runner.RunSeconds(10);
  EXPECT_EQ(Games(1), "A") << "30 s after it";

  // The remote document's cooldown replaces the content's; 0 turns it off.
  RemoteConfigManager::RemoteAdCooldownSeconds = 0;
  // The last advert took the count to 0, so these games make 1 and 2; the second shows its advert
  // although the previous one has only just ended.
  EXPECT_EQ(Games(2), ".A");
}

TEST_F(AdManagerTest, WithoutAnAdvertServiceGamesAreStillCounted) {
  withAds = false;
  Load();
  // `ads` stays null here, so FinishGame raises the channel, runs a frame and stops there.
  FinishGame();
  EXPECT_EQ(AdManager::Instance()->PassedGameCount(), 3);
  EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
}  // namespace hoopcraft
