/*
 * Tests the bot in two ways: through the executable's --autoplay flags, reading the printed throw
 * lines and summary, and directly on a game inside the test. The direct tests start the game,
 * attach observers to its event channels or timers, let Play() run and then compare the bot's
 * recorded throws with what the observers saw. They check the spread of its errors, how long it
 * waits for a moving defender, and that its throws come from swipes on the power bar.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/hoopcraft_process.h"
#include "blockers/human_blocker.h"
#include "core/constants/data_keys.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "scenes/content_loader.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using ::testing::HasSubstr;
using testing::Lines;
using testing::RunHoopcraft;
using ::testing::StartsWith;

TEST(AutoplayTest, AtFullSkillTheBotWinsFiveLevelsAndSaysHowEachThrowWent) {
  const auto result = RunHoopcraft({"--headless", "--autoplay", "--skill", "1", "--levels", "5"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_FALSE(lines.empty());
  // Groups 1 to 6 are level, throw number, required strength, thrown strength, signed error and
  // outcome. regex_match needs the whole line to fit, so a changed format drops the throw count
  // below 19.
  const std::regex throwLine(
      R"(level (\d+) throw (\d+): required (\d+\.\d), thrown (\d+) \(([+-]\d+\.\d)\): (scored|missed))");
  int throws = 0;
  int won = 0;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_match(line, match, throwLine)) {
      ++throws;
      // Strengths are thrown in whole points, so even a perfect bot misses the exact value by up
      // to half a point: a required 62.4 thrown as 62 gives -0.4.
      EXPECT_LE(std::abs(std::stod(match[5].str())), 0.5) << "whole points only: " << line;
    } else if (line.ends_with(" won")) {
      ++won;
    }
  }
  EXPECT_EQ(won, 5);
  // The first five levels ask for 3 + 4 + 4 + 3 + 5 baskets.
  EXPECT_EQ(throws, 19) << result.out;
  EXPECT_THAT(lines.back(), StartsWith("summary: 19 throws, 19 baskets (100.0%), 5 levels won, "
                                       "0 lost, "));
  EXPECT_THAT(lines.back(), HasSubstr(" simulated throws per second"));
}

TEST(AutoplayTest, AWeakBotLosesLevelsAndReplaysThemTheSameWayForTheSameSeed) {
  const std::vector<std::string> args = {"--headless", "--autoplay", "--skill", "0.6",
                                         "--levels",   "3",          "--seed",  "6"};
  const auto first = RunHoopcraft(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_THAT(first.out, HasSubstr("level 1 lost\n"));
  EXPECT_THAT(first.out, HasSubstr("level 1 throw 1: ")) << "the lost level is played again";
  const auto again = RunHoopcraft(args);
  // The summary ends with throws per second, which depends on how fast the machine is. Cutting at
  // the last ", " removes it and keeps the rest; text without a comma is kept whole.
  auto withoutSpeed = [](const std::string& out) {
    return out.substr(0, out.rfind(", ") == std::string::npos ? out.size() : out.rfind(", "));
  };
  EXPECT_EQ(withoutSpeed(first.out), withoutSpeed(again.out));
}

// Covers values out of range, values that aren't numbers, and flags that need or exclude others.
// The messages are fragments, looked for anywhere in the error output.
TEST(AutoplayTest, BadBotFlagsExitWithStatus2) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--headless", "--skill", "1"}, "--skill is a setting of the bot: add --autoplay"},
      {{"--headless", "--autoplay", "--skill", "1.5"},
       "--skill: \"1.5\" is not a skill (a number from 0 to 1)"},
      {{"--headless", "--autoplay", "--skill", "high"}, "--skill: \"high\" is not a skill"},
      {{"--headless", "--autoplay", "--levels", "0"},
       "--levels: \"0\" is not a number of levels (1 or more)"},
      {{"--autoplay"}, "--autoplay needs --headless"},
      {{"--headless", "--autoplay", "--frames", "10"}, "leave out --frames"},
      {{"--headless", "--patience", "2"}, "--patience is a setting of the bot: add --autoplay"},
      {{"--headless", "--autoplay", "--patience", "-1"},
       "--patience: \"-1\" is not a number of seconds from 0 to 60"},
      {{"--headless", "--autoplay", "--patience", "soon"}, "--patience: \"soon\" is not"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(::testing::PrintToString(each.args));
    const auto result = RunHoopcraft(each.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(each.message));
  }
}

TEST(BotTest, TheErrorOfAThrowFollowsTheSkill) {
  testing::TempDir dir;
  ContentLoader::Result loaded = ContentLoader::BuiltIn();
  ASSERT_TRUE(loaded.Ok());
  // Leaves one court with a single level, so all throws are made under the same conditions.
  loaded.content.courts.resize(1);
  loaded.content.courts[0].levels.assign(1, {Content::kBasketIconCount, false, 0});
  // A ball every tenth of a second: only the strengths matter here.
  loaded.content.shooter.waitCameraShake = false;
  loaded.content.shooter.waitBeforeNextShoot = 0.05f;
  GameApp game({loaded.content, dir.Path(), 3, false});
  game.Start();
  Bot::Options options;
  options.skill = 0.8f;  // σ = 5 points
  // Set far above what 120 throws could win, so the number of throws is the limit that ends the
  // run.
  options.levels = 1000;
  options.throws = 120;
  options.thinkSeconds = 0.05;
  Bot bot(game.GetEngine(), options);
  ASSERT_TRUE(bot.Play());
  double sum = 0;
  double squares = 0;
  for (const Bot::Throw& shot : bot.Throws()) {
    const double error = shot.thrown - shot.required;
    sum += error;
    squares += error * error;
  }
  const double n = static_cast<double>(bot.Throws().size());
  ASSERT_EQ(n, 120);
  // The mean of 120 errors with σ = 5 has a standard error of 5 / √120 ≈ 0.46, so 1.2 allows about
  // 2.6 of them.
  EXPECT_NEAR(sum / n, 0, 1.2);
  // The squares are taken about zero, not about the mean, so a constant bias would widen this too.
  // Rounding to whole points adds a variance of about 1/12, which moves 5 only to about 5.01.
  EXPECT_NEAR(std::sqrt(squares / n), 5.0, 1.0) << "σ of 5 points, with the rounding";
}

// On the second court, the defender set off (four jumps, 5.2 s) as the first ball is placed:
// the frames of the defender's completion and of the first throw.
std::pair<int64_t, int64_t> FirstThrowAgainstTheDefender(double patience) {
  testing::TempDir dir;
  GameApp game({ContentLoader::BuiltIn().content, dir.Path(), 4, false});
  // Saved before Start, so the game finds the second zone when it comes up.
  game.GetEngine().Service<platform::PersistentStore>()->SaveInt(Constants::DataKeys::CurrentZone,
                                                                 2);
  game.Start();
  platform::Engine& engine = game.GetEngine();
  HumanBlocker* defender = engine.Find("Game/Courts/Court2/Defender")->GetComponent<HumanBlocker>();
  // -1 stands for "not yet" in both; the lambdas below write to them by reference, so they are
  // declared ahead of the subscriptions.
  int64_t completed = -1;
  int64_t thrown = -1;
  auto& assets = engine.Assets();
  using Channel = platform::EventChannel<platform::GameObject*>;
  const platform::Subscription placed = assets.Get<Channel>("onBallCreated").Observe([&](auto*) {
    // Sets the defender off only once: a later ball changes nothing while he is blocking or after
    // he has finished.
    if (completed >= 0 || defender->IsBlocking()) return;
    defender->SetActionSettings(4, 0.3f);
    defender->StartBlocking();
  });
  const platform::Subscription done =
      defender->ObserveActionComplete([&] { completed = engine.Time().FrameCount(); });
  const platform::Subscription shot = assets.Get<Channel>("onShoot").Observe([&](auto*) {
    // Keeps the first throw only.
    if (thrown < 0) thrown = engine.Time().FrameCount();
  });
  Bot::Options options;
  options.levels = 1;
  options.throws = 1;
  options.patienceSeconds = patience;
  Bot bot(engine, options);
  EXPECT_TRUE(bot.Play());
  // The bot stops after its one throw, which can come before the defender is done, so the engine
  // runs on until he is, up to the limit of 10. If he never finishes, the frame stays -1.
  platform::Runner(engine).RunUntil([&completed] { return completed >= 0; }, 10);
  return {completed, thrown};
}

TEST(BotTest, APatientBotHoldsTheBallUntilTheObstaclesStopOrItsPatienceRunsOut) {
  // Ten seconds outlast the defender's 5.2 s, so the bot should throw once he stops, not when its
  // patience ends.
  const auto [completed, thrown] = FirstThrowAgainstTheDefender(10);
  ASSERT_GT(completed, 0);
  EXPECT_GE(thrown, completed) << "it waited for him";
  EXPECT_LT(thrown, completed + 30) << "and threw soon after";
  // The pair is completion first, throw second: stillActing, and acting below, hold the frame in
  // which the defender finished.
  const auto [stillActing, impatient] = FirstThrowAgainstTheDefender(0);
  EXPECT_LT(impatient, stillActing - 120) << "without patience it throws while he jumps";
  const auto [acting, waitedASecond] = FirstThrowAgainstTheDefender(1);
  EXPECT_GT(waitedASecond, impatient + 50);
  EXPECT_LT(waitedASecond, acting) << "a second's patience runs out first";
}

TEST(BotTest, ItThrowsBySwipingThePowerBarAndReportsWhatTheBarRaised) {
  testing::TempDir dir;
  ContentLoader::Result loaded = ContentLoader::BuiltIn();
  ASSERT_TRUE(loaded.Ok());
  GameApp game({loaded.content, dir.Path(), 9, false});
  game.Start();
  std::vector<float> raised;
  int pressed = 0;
  const platform::Subscription swipes =
      game.GetEngine()
          .Assets()
          .Get<platform::EventChannel<glm::vec2>>("onGestureEnd")
          .Observe([&raised](const glm::vec2& strength) { raised.push_back(strength.y); });
  // Counts the frames in which the pointer went down, as a check on the bot's input that doesn't
  // rely on its own report.
  const platform::Subscription presses =
      game.GetEngine().Timers().EveryFrame([&game, &pressed](float) {
        pressed += game.GetEngine().Service<platform::Pointer>()->WentDown() ? 1 : 0;
      });
  Bot::Options options;
  options.skill = 0.5f;
  options.levels = 1;
  Bot bot(game.GetEngine(), options);
  ASSERT_TRUE(bot.Play());
  std::vector<float> reported;
  for (const Bot::Throw& shot : bot.Throws()) reported.push_back(shot.thrown);
  // Compares count, order and exact floats, so a value the bot worked out for itself instead of
  // taking from the bar's event would show.
  EXPECT_EQ(reported, raised);
  EXPECT_EQ(pressed, static_cast<int>(raised.size()) + 1)
      << "one press on \"tap to play\", then one a throw";
  EXPECT_NE(game.GetEngine().Assets().Get<platform::Variable<std::string>>("gameState").Value(),
            "Init");
}

}  // namespace
}  // namespace hoopcraft
