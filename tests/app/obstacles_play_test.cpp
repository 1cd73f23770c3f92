#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/automation_console.h"
#include "app/game_app.h"
#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "platform/shared/event_channel.h"
#include "platform/storage/persistent_store.h"
#include "scenes/content_loader.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;
using platform::GameObject;

constexpr const char* kDefender = "Game/Courts/Court2/Defender";
constexpr const char* kFigure = "Game/Courts/Court2/Defender/Figure";

// The second court, its shooting places narrowed to one spot so that every ball is thrown from
// (nearly) where the last one was and a defender who went to block the last one stands in the
// way of the next; its first level asks for 5 baskets with 4 misses allowed.
Content SecondCourtFromOneSpot() {
  Content content = ContentLoader::BuiltIn().content;
  content.courts[1].shootingAreas = {{{0, 0.95f, 2.3f}, {0.2f, 1.9f, 0.2f}}};
  return content;
}

// Plays the first level of the second court through the automation console only, as a script
// would: every throw is swiped where `aim` says; a throw made while the defender acts is
// released as he takes off, so that the ball meets him in the air.
class ObstaclesPlayTest : public ::testing::Test {
 protected:
  ObstaclesPlayTest() : game({SecondCourtFromOneSpot(), dir.Path(), 3, false}) {
    game.GetEngine().Service<platform::PersistentStore>()->SaveInt(Constants::DataKeys::CurrentZone,
                                                                   2);
    console.emplace(game, in, out);
    auto& hits = game.GetEngine().Assets().Get<platform::EventChannel<GameObject*>>(
        "onBallHitToTheXBlocker");
    _hits = hits.Observe([this](GameObject* ball) {
      if (blocked.insert(ball).second) {
        liftAtHit = game.GetEngine().Find(kFigure)->GetTransform().Position().y;
      }
    });
    using Channel = platform::EventChannel<GameObject*>;
    _misses =
        game.GetEngine().Assets().Get<Channel>("onMissedTheShot").Observe([this](GameObject* ball) {
          if (blocked.contains(ball)) blockedMisses += 1;
        });
  }

  json Ok(const json& command) {
    json answer = json::parse(console->Answer(command.dump()));
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }
  json Ask(const json& command) { return json::parse(console->Answer(command.dump())); }
  json Object(const char* path) { return Ok({{"cmd", "object"}, {"path", path}}); }
  int Value(const char* asset) {
    return Ok({{"cmd", "get"}, {"asset", asset}})["value"].get<int>();
  }
  void Frames(int n) { Ok({{"cmd", "frames"}, {"n", n}}); }

  // The advice for the waiting ball, once one waits (at most 5 s).
  std::optional<json> WaitForBall() {
    for (int i = 0; i < 300; ++i) {
      const json aim = Ask({{"cmd", "aim"}});
      if (aim["ok"] == true) return aim;
      if (Ok({{"cmd", "get"}, {"asset", "gameState"}})["value"] != "GameStarted") return {};
      Frames(1);
    }
    return {};
  }

  // Waits (at most 3 s) until the defender's feet leave the ground.
  bool WaitForTakeOff() {
    for (int i = 0; i < 180; ++i) {
      if (Object(kFigure)["position"][1].get<float>() > 0.05f) return true;
      Frames(1);
    }
    return false;
  }

  testing::TempDir dir;
  GameApp game;
  std::istringstream in;
  std::ostringstream out;
  std::optional<AutomationConsole> console;
  std::set<GameObject*> blocked;
  float liftAtHit = 0;
  int blockedMisses = 0;

 private:
  platform::Subscription _hits;
  platform::Subscription _misses;
};

TEST_F(ObstaclesPlayTest, TheDefenderJumpsInFrontOfTheBallAndTheThrowCountsAsAMiss) {
  Frames(10);
  Ok({{"cmd", "click"}, {"path", "UI/MainMenu/TapToPlay"}});
  const json waiting = Object(kDefender);
  EXPECT_EQ(waiting["blocking"], false);
  EXPECT_EQ(waiting["animator"]["enabled"], false);
  bool sawHimAct = false;
  while (blockedMisses == 0) {
    const std::optional<json> aim = WaitForBall();
    if (!aim) break;
    const json defender = Object(kDefender);
    double seconds = (*aim)["s"].get<double>();
    if (defender["blocking"] == true) {
      sawHimAct = true;
      EXPECT_NE(defender["position"], waiting["position"]) << "he left his waiting place";
      ASSERT_TRUE(WaitForTakeOff());
      seconds = 0.05;  // a flick, released as he rises
    }
    const int results =
        Value("scoredShootCountInCurrentLevel") + Value("missedShootCountInCurrentLevel");
    Ok({{"cmd", "swipe"}, {"from", (*aim)["from"]}, {"to", (*aim)["to"]}, {"s", seconds}});
    for (int i = 0; i < 60 && Value("scoredShootCountInCurrentLevel") +
                                      Value("missedShootCountInCurrentLevel") ==
                                  results;
         ++i) {
      Frames(10);
    }
  }
  EXPECT_TRUE(sawHimAct) << "baskets set him off";
  ASSERT_EQ(blockedMisses, 1) << "a throw into the jumping defender is a miss";
  EXPECT_GT(liftAtHit, 0.3f) << "he was in the air when the ball met him";
  const json acting = Object(kDefender);
  EXPECT_EQ(acting["animator"]["state"], "Jump");
  // He was heard: his jumps' sound is recorded like every other.
  bool jumpHeard = false;
  const json recorded = Ok({{"cmd", "events"}});
  for (const json& event : recorded["events"]) {
    jumpHeard = jumpHeard || (event["kind"] == "sound" && event["action"] == "play" &&
                              event["source"] == kDefender && event["clip"] == "defenderJump");
  }
  EXPECT_TRUE(jumpHeard);
}

}  // namespace
}  // namespace hoopcraft
