/*
 * Triggers the game's channels and state changes in a loaded sound world and reads the resulting
 * haptics from the engine's event log. Felt turns new log entries into short strings and moves its
 * mark forward, so each call reports only what happened since the last one. Tests therefore fire
 * something, read once and compare, order included.
 */
#include "feedback/haptic_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "feedback/sound_fixture.h"
#include "platform/physics/rigid_body.h"
#include "support/object_at.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HapticManagerTest : public ::testing::Test {
 protected:
  // The ball's speed of 35 is where the "35" in the expected transients comes from: a hundredth of
  // the speed is the intensity, 0.35, which is printed in hundredths. The last call throws away
  // whatever loading and the first frame caused, so each test starts with nothing unread.
  HapticManagerTest() {
    world.LoadAndStart();
    ball = &world.engine.CreateObject("Ball");
    ball->AddComponent<platform::RigidBody>().SetVelocity({0, 0, 35});
    world.runner.Step();
    Felt();
  }

  HapticManager& Manager() { return testing::ComponentAt<HapticManager>(world.engine, "Haptics"); }
  // Each haptic since the last call: its pattern, or "transient intensity sharpness".
  std::vector<std::string> Felt() {
    std::vector<std::string> felt;
    for (const auto* event : world.engine.Events().Since(_seen)) {
      if (event->kind != "haptic") continue;
      const nlohmann::json& fields = *event->fields;
      // A haptic without a pattern must carry both numbers, since reading a missing key from a
      // const json object is undefined.
      felt.push_back(fields.contains("pattern") ? fields["pattern"].get<std::string>()
                                                : "transient " + Decimal(fields["intensity"]) +
                                                      " " + Decimal(fields["sharpness"]));
    }
    // The mark passes the whole log, not just the haptics, so skipped events are not looked at
    // again.
    _seen = world.engine.Events().LastSeq();
    return felt;
  }
  // Rounding to whole hundredths hides float error: a stored 0.3499999 still prints as 35.
  static std::string Decimal(const nlohmann::json& value) {
    return std::to_string(std::lround(value.get<double>() * 100));
  }

  testing::SoundWorld world;
  // Owned by the engine inside the world; this is only a handle for raising events.
  platform::GameObject* ball = nullptr;

 private:
  // Sequence number of the last event that Felt has gone past.
  uint64_t _seen = 0;
};

TEST_F(HapticManagerTest, EachEventPlaysItsHaptic) {
  // These two patterns are set by hand, so "medium" and "warning" in the table show that the
  // manager plays what its fields hold.
  Manager().coinPick = platform::HapticPattern::MediumImpact;
  Manager().levelFailed = platform::HapticPattern::Warning;
  auto raise = [this](const char* channel) { world.RaiseBall(channel, ball); };
  // The rows share one world and run from top to bottom, so the game state carries over. That is
  // why the lost level first goes back to GameStarted after the win. Where two haptics are listed,
  // their order is checked as well.
  const struct {
    const char* event;
    std::function<void()> fire;
    std::vector<std::string> felt;
  } cases[] = {
      // Intensity and sharpness in hundredths.
      {"the ground", [&] { raise("onBallHitToTheGround"); }, {"transient 35 40"}},
      {"the backboard", [&] { raise("onBallHitToTheBackboard"); }, {"transient 35 40"}},
      {"the rim", [&] { raise("onBallHitToTheRim"); }, {"transient 35 70"}},
      {"a coin", [&] { raise("onBallHitToTheCoin"); }, {"transient 35 40"}},
      {"an obstacle", [&] { raise("onBallHitToTheXBlocker"); }, {"transient 35 40"}},
      {"a bomb", [&] { raise("onBallHitToTheBomb"); }, {"transient 35 40"}},
      {"a basket", [&] { raise("onLateScoredTheShot"); }, {"selection"}},
      {"a miss", [&] { raise("onMissedTheShot"); }, {"selection"}},
      {"coins paid",
       [&] {
         world.engine.Assets().Get<platform::EventChannel<int32_t>>("onCoinPicked").Raise(10);
       },
       {"medium"}},
      {"the reward bar full", [&] { world.Raise("onRewardOpened"); }, {"selection"}},
      {"the reward taken", [&] { world.Raise("onRewardPicked"); }, {"selection"}},
      {"play starts", [&] { world.State().SetValue(GameState::GameStarted); }, {}},
      {"paused", [&] { world.State().SetValue(GameState::Paused); }, {}},
      // The game manager's own level-end haptic follows the haptic manager's.
      {"the level won",
       [&] { world.State().SetValue(GameState::GameComplete); },
       {"selection", "success"}},
      {"the level lost",
       [&] {
         world.State().SetValue(GameState::GameStarted);
         world.State().SetValue(GameState::GameOver);
       },
       {"warning", "failure"}},
      {"the first basket channel", [&] { raise("onScoredTheShot"); }, {}},
  };
  for (const auto& each : cases) {
    // Reading after each trigger keeps a row's haptics from spilling into the next row's result.
    each.fire();
    EXPECT_EQ(Felt(), each.felt) << each.event;
  }
}

TEST_F(HapticManagerTest, TheTransientFollowsTheBallsSpeedUnclampedAndNeedsARigidBody) {
  // Sides of 150 and 200 give a speed of 250, so the intensity is 2.5 and is not cut to 1. The
  // sharpness stays at the rim's 70 whatever the speed.
  ball->GetComponent<platform::RigidBody>()->SetVelocity({150, 0, 200});
  world.RaiseBall("onBallHitToTheRim", ball);
  EXPECT_THAT(Felt(), ElementsAre("transient 250 70")) << "250 m/s asks for 2.5";
  // Neither an object without a rigid body nor a null one has a speed to read, so both must pass
  // without a haptic.
  world.RaiseBall("onBallHitToTheRim", &world.engine.CreateObject("Coin"));
  world.RaiseBall("onBallHitToTheRim", nullptr);
  EXPECT_THAT(Felt(), IsEmpty());
}

TEST_F(HapticManagerTest, VibrationOffSkipsEachEventAndOnBringsEveryHapticBack) {
  auto& vibration = world.Var<bool>("isVibrationEnabled");
  vibration.SetValue(false);
  world.RaiseBall("onBallHitToTheGround", ball);
  world.RaiseBall("onLateScoredTheShot", ball);
  world.State().SetValue(GameState::GameStarted);
  world.State().SetValue(GameState::GameComplete);
  EXPECT_THAT(Felt(), IsEmpty()) << "not even the game manager's level end";
  // Switching back on does not replay what was skipped: the list below holds just the two events
  // raised afterwards.
  vibration.SetValue(true);
  world.RaiseBall("onBallHitToTheGround", ball);
  world.RaiseBall("onLateScoredTheShot", ball);
  EXPECT_THAT(Felt(), ElementsAre("transient 35 40", "selection"));
}

TEST_F(HapticManagerTest, NothingPlaysOnceItIsSwitchedOff) {
  Manager().Owner().SetActive(false);
  world.RaiseBall("onBallHitToTheRim", ball);
  world.Raise("onRewardOpened");
  EXPECT_THAT(Felt(), IsEmpty());
  // One haptic for one hit after reactivation also shows that the manager has not ended up
  // listening twice.
  Manager().Owner().SetActive(true);
  world.RaiseBall("onBallHitToTheRim", ball);
  EXPECT_THAT(Felt(), ElementsAre("transient 35 70"));
}

}  // namespace
}  // namespace hoopcraft
