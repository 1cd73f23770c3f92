/*
 * Checks what RemoteConfigManager leaves in its two statics after a launch, with a loopback HTTP
 * server giving the answers. Each Launch builds and drops a whole engine, while the preference
 * file and the statics live on, so several launches in one test act as sessions following one
 * another. Their order matters: a fallback can find cached values only after a launch that
 * received a document.
 */
#include "services/remote_config_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/runner.h"
#include "platform/scene/game_object.h"
#include "platform/services/remote_config_service.h"
#include "platform/storage/preference_store.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using ::testing::ElementsAre;

// Compared word for word with the manager's log; Launch picks such lines out by their "No
// settings" beginning.
constexpr const char* kCachedLine =
    "No settings loaded this session; using cached values from a previous session.";
constexpr const char* kDefaultLine = "No settings loaded this session; using default values.";

class RemoteConfigManagerTest : public ::testing::Test {
 protected:
  RemoteConfigManagerTest() {
    server.Server().Get("/three", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"SHOW_AD_PER_X_GAME": 3})", "application/json");
    });
    server.Server().Get("/cooldown", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"SHOW_AD_PER_X_GAME": 4, "AD_COOLDOWN_SECONDS": 90})",
                      "application/json");
    });
    server.Server().Get("/other", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"SOMETHING_ELSE": 1})", "application/json");
    });
    // A 503 counts as a failed fetch and leads to the cached or the default line.
    server.Server().Get("/down",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    server.Start();
    Reset();
  }
  ~RemoteConfigManagerTest() override { Reset(); }
  static void Reset() {
    RemoteConfigManager::ShowAdPerXGame = 2;
    RemoteConfigManager::RemoteAdCooldownSeconds.reset();
  }

  // One launch: the manager in a scene fetches from `path` (none: no address); the lines the
  // manager logged once the answer came.
  std::vector<std::string> Launch(std::optional<std::string> path) {
    platform::Engine engine;
    engine.Log().SetStderrEnabled(false);
    // The same file for every launch in a test, so a later one finds what an earlier one kept.
    engine.SetService(platform::PreferenceStore::Open(dir.Path() / "prefs.db", engine.Log()));
    std::optional<std::string> url;
    if (path) url = server.Url(*path);
    auto& service = engine.SetService(std::make_unique<platform::RemoteConfigService>(
        engine, platform::RemoteConfigService::Options{url, {}}));
    engine.CreateObject("Services").AddComponent<RemoteConfigManager>();
    platform::Runner runner(engine);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The first frame runs before IsFetching is asked, so a fetch that begins only with that frame
    // is not taken for a finished one. The time limit keeps a lost answer from hanging the test.
    do {
      runner.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (service.IsFetching() && std::chrono::steady_clock::now() < give_up);
    std::vector<std::string> lines;
    for (const auto* event : engine.Events().OfKind("log")) {
      const std::string line = (*event->fields)["line"];
      if (line.starts_with("No settings")) lines.push_back(line);
    }
    return lines;
  }

  testing::TempDir dir;
  testing::LoopbackServer server;
};

TEST_F(RemoteConfigManagerTest, TheThresholdIsTwoUntilARemoteDocumentSetsIt) {
  EXPECT_EQ(RemoteConfigManager::ShowAdPerXGame, 2);
  EXPECT_TRUE(Launch("/three").empty());
  EXPECT_EQ(RemoteConfigManager::ShowAdPerXGame, 3);
}

TEST_F(RemoteConfigManagerTest, ARemoteDocumentWithoutTheKeySetsZero) {
  Launch("/other");
  // A document that arrives without the key is no fallback: the 2 gives way to 0, which AdManager
  // takes as an advert after every game.
  EXPECT_EQ(RemoteConfigManager::ShowAdPerXGame, 0);
}

TEST_F(RemoteConfigManagerTest, CachedAndDefaultAnswersLogOneLineEachAndChangeNothing) {
  EXPECT_THAT(Launch("/down"), ElementsAre(kDefaultLine)) << "nothing kept yet";
  EXPECT_EQ(RemoteConfigManager::ShowAdPerXGame, 2);
  EXPECT_THAT(Launch(std::nullopt), ElementsAre(kDefaultLine)) << "no address";

  // Run for what it leaves in the preference file: the next failed fetch then has cached values to
  // report.
  Launch("/three");
  RemoteConfigManager::ShowAdPerXGame = 2;  // the next launch starts afresh
  EXPECT_THAT(Launch("/down"), ElementsAre(kCachedLine));
  EXPECT_EQ(RemoteConfigManager::ShowAdPerXGame, 2) << "the cached 3 is not applied";
}

TEST_F(RemoteConfigManagerTest, TheRemoteCooldownIsPublishedOnlyWhileADocumentGivesIt) {
  Launch("/cooldown");
  EXPECT_EQ(RemoteConfigManager::ShowAdPerXGame, 4);
  EXPECT_EQ(RemoteConfigManager::RemoteAdCooldownSeconds, 90);
  Launch("/down");
  EXPECT_EQ(RemoteConfigManager::RemoteAdCooldownSeconds, 90) << "a fallback changes nothing";
  // A document did arrive this time, but without a cooldown, so the 90 is withdrawn, whereas the
  // failed fetch before it left it alone.
  Launch("/three");
  EXPECT_EQ(RemoteConfigManager::RemoteAdCooldownSeconds, std::nullopt);
}

}  // namespace
}  // namespace hoopcraft
