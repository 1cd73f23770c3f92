/*
 * Plays the swipe mode as a player would, by scripted pointer presses and moves with the runner
 * stepping frames in between. The shot advisor says how strong a swipe the waiting ball needs, the
 * swipe goes through the power bar, and observers on the game's event channels collect the
 * reported strengths and the results as letters, B for a basket and M for a miss. The last test
 * does the same from outside, sending pointer commands to the executable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/hoopcraft_process.h"
#include "app/swipe_shot_advisor.h"
#include "core/constants/game_state.h"
#include "input/power_bar.h"
#include "input/strength_swipe.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/services/interstitial_ads.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content_loader.h"
#include "shooting/shooter.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The whole game, headless, played through the scripted pointer: the menus' buttons and the
// power bar.
class SwipePlayTest : public ::testing::Test {
 protected:
  // Starts the game and runs a frame before it looks up the channels to observe.
  SwipePlayTest() : game({BuiltIn(), dir.Path(), 1, false}) {
    game.Start();
    runner.Step();
    auto& assets = game.GetEngine().Assets();
    _notes.push_back(
        assets.Get<platform::EventChannel<glm::vec2>>("onGestureEnd")
            .Observe([this](const glm::vec2& strength) { swipes.push_back(strength); }));
    using Channel = platform::EventChannel<platform::GameObject*>;
    _notes.push_back(
        assets.Get<Channel>("onScoredTheShot").Observe([this](auto*) { results += "B"; }));
    _notes.push_back(
        assets.Get<Channel>("onMissedTheShot").Observe([this](auto*) { results += "M"; }));
  }

  // Static, as it is called while `game` is still being constructed.
  static Content BuiltIn() {
    const ContentLoader::Result loaded = ContentLoader::BuiltIn();
    EXPECT_TRUE(loaded.Ok());
    return loaded.content;
  }

  platform::Variable<std::string>& State() {
    return game.GetEngine().Assets().Get<platform::Variable<std::string>>("gameState");
  }
  // Must not be called when the game has no shot advisor: the pointer is dereferenced unchecked.
  const ShotAdvisor& Advisor() { return *game.GetShotAdvisor(); }
  PowerBar& Bar() { return *SwipeShotAdvisor::FindPowerBar(game.GetEngine()); }

  // Swipes the waiting ball with `error` points more than the advised strength, a frame at a
  // time, as a finger would.
  void Swipe(float error = 0) {
    // The advice is for the ball waiting now, so it has to be asked for again before each throw.
    const std::optional<AimAdvice> advice = Advisor().Aim();
    ASSERT_TRUE(advice.has_value());
    // std::get throws if the advice is not for a swipe, which fails the test.
    const glm::vec2 strength = std::get<AimAdvice::Swipe>(advice->input).strength;
    auto& pointer = *game.GetEngine().Service<platform::Pointer>();
    // Only the vertical strength is shifted: with an error of -20, advice of 60 is swiped as 40.
    // Each step gets a frame of its own, so the bar sees the movement and not just its end.
    for (const auto& step :
         Helpers::StrengthSwipe::For(Bar(), strength + glm::vec2(0, error)).Steps()) {
      Helpers::StrengthSwipe::Apply(pointer, step);
      runner.Step();
    }
    runner.Step();
  }

  // Taps the middle of a control once it shows, as a finger would.
  void Tap(const std::string& path) {
    platform::GameObject* control = nullptr;
    // The condition also stores the control it finds, so `control` is set and active once the wait
    // succeeds. On a timeout the assertion leaves Tap() before the pointer is used.
    ASSERT_TRUE(runner.RunUntil(
        [&] {
          control = game.GetEngine().Find(path);
          return control != nullptr && control->ActiveInHierarchy();
        },
        5))
        << path << " never showed";
    auto& pointer = *game.GetEngine().Service<platform::Pointer>();
    pointer.ScriptPress(control->GetComponent<platform::RectTransform>()->ScreenRect().Center());
    // The press needs a frame of its own before the release.
    runner.Step();
    pointer.ScriptRelease();
    runner.Step(2);
  }

  // An advert may come between two levels: the player sits it out and closes it.
  void CloseAdvertIfShown() {
    // Gives an advert due after the last level a frame to appear before the check.
    runner.Step();
    const auto* ads = game.GetEngine().Service<platform::InterstitialAds>();
    if (ads == nullptr || !ads->IsShowing()) return;
    // The close button is inactive until the advert's countdown ends, hence the longer wait.
    ASSERT_TRUE(runner.RunUntil(
        [&] {
          const platform::GameObject* close = game.GetEngine().Find(Bot::kAdvertCloseButton);
          return close != nullptr && close->ActiveInHierarchy();
        },
        10));
    Tap(Bot::kAdvertCloseButton);
    EXPECT_FALSE(ads->IsShowing());
  }

  // Taps "tap to play" and plays the level to its end; the results in order.
  std::string PlayLevel(float error = 0) {
    // Only the results start afresh for each level; `swipes` goes on growing through the test.
    results.clear();
    // Comes before the tap on the play prompt, as an open advert has to be closed first.
    CloseAdvertIfShown();
    Tap(Bot::kPlayPrompt);
    EXPECT_EQ(State().Value(), GameState::GameStarted) << "the tap started play";
    // The limit of 20 throws ends the loop even if the level never does.
    for (int throws = 0; throws < 20; ++throws) {
      if (!runner.RunUntil([this] { return Advisor().Aim().has_value() || LevelOver(); }, 10)) {
        // ASSERT macros return nothing and cannot be used in a function that returns a string, so
        // the failure is recorded and the loop left by hand.
        ADD_FAILURE() << "no ball came; results so far " << results;
        break;
      }
      // The wait above also ends when the level does, and then there may be no ball to swipe.
      if (LevelOver()) break;
      Swipe(error);
    }
    EXPECT_TRUE(LevelOver()) << results;
    return results;
  }
  bool LevelOver() {
    return State().Value() == GameState::GameComplete || State().Value() == GameState::GameOver;
  }

  testing::TempDir dir;
  GameApp game;
  platform::Runner runner{game.GetEngine()};
  std::vector<glm::vec2> swipes;
  std::string results;

 private:
  // Keeps the subscriptions for the life of the fixture. Declared last, they are released before
  // the strings and vectors their callbacks write to.
  std::vector<platform::Subscription> _notes;
};

TEST_F(SwipePlayTest, TheAdvisorNamesTheWaitingBallAndTheStrengthItsSwipeMakesTheBarReport) {
  EXPECT_EQ(Advisor().Aim(), std::nullopt) << "no ball before play starts";
  EXPECT_EQ(Advisor().LastPlacedBall(), nullptr);
  Tap(Bot::kPlayPrompt);
  const Shooter* shooter = Shooter::Active(game.GetEngine());
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(Advisor().LastPlacedBall(), nullptr);
  EXPECT_EQ(Advisor().LastPlacedBall(), shooter->LastPlacedBall());
  const auto advice = std::get<AimAdvice::Swipe>(Advisor().Aim()->input);
  // The advised strength is the shooter's exact one rounded to a whole number, straight up: an
  // exact 61.7 would be advised as 62.
  EXPECT_EQ(advice.strength, glm::vec2(0, std::nearbyint(shooter->ExactStrength().y)));
  EXPECT_GT(advice.to.y, advice.from.y) << "an upward swipe";
  EXPECT_GT(advice.seconds, 0);

  // Remembered before the throw, to show below that the advisor still names this ball afterwards.
  platform::GameObject* ball = Advisor().LastPlacedBall();
  Swipe();
  // An exact match: the bar reports the advised strength itself, not one close to it.
  EXPECT_THAT(swipes, ElementsAre(advice.strength));
  EXPECT_EQ(Advisor().Aim(), std::nullopt) << "thrown: none waits";
  EXPECT_EQ(Advisor().LastPlacedBall(), ball) << "the thrown ball until the next is placed";
}

TEST_F(SwipePlayTest, AWholeLevelIsWonThroughSwipesAndTheNextIsPlayedOnTheSameCourt) {
  // Three throws and three baskets end the first level; the second asks for four.
  EXPECT_EQ(PlayLevel(), "BBB");
  EXPECT_EQ(State().Value(), GameState::GameComplete);
  EXPECT_EQ(swipes.size(), 3u);
  Tap(Bot::kNextLevelButton);
  EXPECT_EQ(State().Value(), GameState::Init);
  EXPECT_EQ(PlayLevel(), "BBBB");
}

TEST_F(SwipePlayTest, SwipesFarTooWeakLoseTheLevelAndRetryPlaysItAgain) {
  // Twenty points too little misses each time, and the fifth miss loses the level. The retry then
  // needs the first level's three baskets again.
  EXPECT_EQ(PlayLevel(-20), "MMMMM");
  EXPECT_EQ(State().Value(), GameState::GameOver);
  Tap(Bot::kRetryButton);
  EXPECT_EQ(PlayLevel(), "BBB");
}

// The same through the executable's automation console: ask where to swipe, then swipe there
// with the pointer, resting a frame at the end before the release as a finger that stops does.
TEST(SwipeAutomationTest, TheConsolesAimLeadsTheScriptedPointerToABasket) {
  testing::TempDir dir;
  using nlohmann::json;
  // Each call starts a new process on its own data subdirectory, so nothing saved by the first run
  // reaches the second.
  auto run = [&dir](const std::vector<json>& commands, const std::string& data) {
    std::string input;
    for (const json& command : commands) input += command.dump() + "\n";
    const auto result = testing::RunHoopcraft(
        {"--headless", "--automation", "--data-dir", (dir.Path() / data).string()}, {}, input);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<json> answers;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) answers.push_back(json::parse(line));
    return answers;
  };
  std::vector<json> commands = {
      {{"cmd", "frames"}, {"n", 5}},
      {{"cmd", "set"}, {"asset", "gameState"}, {"value", "GameStarted"}},
      {{"cmd", "seconds"}, {"s", 0.5}},
      {{"cmd", "aim"}},
  };
  // The first run is only there to ask. The second replays the same commands and adds the swipe,
  // which fits because both runs reach the same position.
  const json aim = run(commands, "first").back();
  ASSERT_EQ(aim["ok"], true) << aim.dump();
  ASSERT_EQ(aim["mode"], "swipe");

  const glm::vec2 from(aim["from"][0].get<float>(), aim["from"][1].get<float>());
  const glm::vec2 to(aim["to"][0].get<float>(), aim["to"][1].get<float>());
  const int moves = platform::Runner::FramesFor(aim["s"].get<double>());
  // Follows each pointer command with one frame, so the game handles every phase separately.
  auto pointer = [&commands](const char* phase, glm::vec2 at) {
    commands.push_back({{"cmd", "pointer"}, {"phase", phase}, {"x", at.x}, {"y", at.y}});
    commands.push_back({{"cmd", "frames"}, {"n", 1}});
  };
  pointer("down", from);
  for (int i = 1; i <= moves; ++i) {
    // Starts at i = 1 because the press already was at `from`. With 4 moves the points lie at
    // 0.25, 0.5, 0.75 and 1 of the way.
    pointer("move", glm::mix(from, to, static_cast<float>(i) / static_cast<float>(moves)));
  }
  pointer("move", to);
  pointer("up", to);
  // Gives the ball time to reach the basket before the count is read.
  commands.push_back({{"cmd", "seconds"}, {"s", 3}});
  commands.push_back({{"cmd", "get"}, {"asset", "scoredShootCount"}});
  EXPECT_EQ(run(commands, "second").back()["value"], 1);
}

}  // namespace
}  // namespace hoopcraft
