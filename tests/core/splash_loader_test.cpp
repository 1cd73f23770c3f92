/*
 * Runs the splash screen against a game scene that loads in the background at one build step a
 * frame, and checks when each panel has its turn, when the game scene becomes active and when the
 * splash is gone. The number of steps decides whether the load or the 3.9 seconds of panels takes
 * longer. A test registers the game scene and chooses `withSlider` before it calls Start, because
 * loading the Startup scene is what builds the splash.
 */
#include "core/splash_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/runner.h"
#include "platform/scene/game_object.h"
#include "platform/services/services_runtime.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"

namespace hoopcraft {
namespace {

using platform::CanvasGroup;

class SplashLoaderTest : public ::testing::Test {
 protected:
  SplashLoaderTest() {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    runtime = &engine.SetService(std::make_unique<platform::ServicesRuntime>(engine));
    engine.RegisterScene("Startup", {[this](platform::Engine& each) { BuildSplash(each); }});
  }

  // The game scene, built a step per frame in the background.
  void GameSceneOf(int steps) {
    std::vector<platform::SceneStep> build(
        static_cast<size_t>(steps), [](platform::Engine& each) { each.CreateObject("Piece"); });
    // Replaces the first step, so that the scene has an object the tests can find by name. `steps`
    // must be at least 1, as front() needs an element.
    build.front() = [](platform::Engine& each) { each.CreateObject("Game"); };
    engine.RegisterScene("Game", build);
  }

  void BuildSplash(platform::Engine& each) {
    platform::GameObject& root = each.CreateObject("Splash");
    root.AddComponent<CanvasGroup>();
    splash = &root.AddComponent<SplashLoader>();
    for (const char* name : {"Title", "Tip", "Tour"}) {
      panels.push_back(&each.CreateObject(name, &root).AddComponent<CanvasGroup>());
      // Half visible when built, so an alpha of 0 after loading shows that the loader hid the
      // panel.
      panels.back()->alpha = 0.5f;
    }
    splash->fadeGroups = panels;
    if (withSlider) {
      slider = &each.CreateObject("Progress", &root).AddComponent<platform::Slider>();
      splash->slider = slider;
    }
  }

  void Start() { engine.LoadScene("Startup"); }
  double Now() { return engine.Time().Time(); }
  // Runs frames until `done` holds; the time it held at, if within `seconds`.
  std::optional<double> RunUntil(const std::function<bool()>& done, double seconds = 20) {
    if (runner.RunUntil(done, seconds)) return Now();
    return std::nullopt;
  }
  bool GameActive() { return engine.ActiveSceneName() == "Game"; }
  bool SplashGone() { return engine.Find("Splash") == nullptr; }

  // Declared before the runner, which is constructed from it: members are initialized in the order
  // of their declaration.
  platform::Engine engine;
  platform::Runner runner{engine};
  platform::ServicesRuntime* runtime = nullptr;
  SplashLoader* splash = nullptr;
  std::vector<CanvasGroup*> panels;
  platform::Slider* slider = nullptr;
  bool withSlider = true;
};

TEST_F(SplashLoaderTest, AFastLoadActivatesAfterTheThreePanelsAndTheSplashFadesOutOverTheGame) {
  GameSceneOf(4);
  Start();
  for (const CanvasGroup* panel : panels) EXPECT_EQ(panel->alpha, 0) << "hidden when loaded";
  const std::optional<double> activated = RunUntil([this] { return GameActive(); });
  ASSERT_TRUE(activated);
  EXPECT_NEAR(*activated, 3.9, 0.05) << "3 × (0.3 + 1) s";
  ASSERT_NE(engine.Find("Splash"), nullptr) << "it stays over the game";
  ASSERT_NE(engine.Find("Game"), nullptr);
  EXPECT_GT(panels[0]->alpha, 0.99f);
  EXPECT_GT(panels[2]->alpha, 0.95f) << "the panels pile up";

  // About half of the 0.3 s fade, where the splash must be neither fully visible nor gone.
  runner.RunSeconds(0.15);
  const float fading = engine.Find("Splash")->GetComponent<CanvasGroup>()->alpha;
  EXPECT_GT(fading, 0.05f);
  EXPECT_LT(fading, 0.95f);
  const std::optional<double> gone = RunUntil([this] { return SplashGone(); });
  ASSERT_TRUE(gone);
  EXPECT_NEAR(*gone - *activated, 0.3, 0.05);
  EXPECT_NE(engine.Find("Game"), nullptr);
}

TEST_F(SplashLoaderTest, EachPanelHasItsTurnInOrder) {
  GameSceneOf(4);
  Start();
  // One entry for each change of the current panel, with the time at which it was first seen.
  // Turns last 0.3 + 1 s, so the second starts at 1.3 s and the third at 2.6 s.
  std::vector<std::pair<int32_t, double>> turns;
  RunUntil([&] {
    if (turns.empty() || turns.back().first != splash->CurrentFadeGroupIndex()) {
      turns.emplace_back(splash->CurrentFadeGroupIndex(), Now());
    }
    return GameActive();
  });
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_EQ(turns[1].first, 1);
  EXPECT_NEAR(turns[1].second, 1.3, 0.05);
  EXPECT_EQ(turns[2].first, 2);
  EXPECT_NEAR(turns[2].second, 2.6, 0.05);
}

TEST_F(SplashLoaderTest, ALoadSlowerThanThePanelsKeepsTheLastPanelUntilItIsReadyThenActivates) {
  // 420 pieces at one a frame: ready (0.9) after 7 s.
  GameSceneOf(420);
  Start();
  // The panels are through after 3.9 s, while by 5 s only about 300 of the 420 steps have run.
  runner.RunSeconds(5);
  EXPECT_EQ(splash->CurrentFadeGroupIndex(), 2);
  EXPECT_GT(panels[2]->alpha, 0.99f);
  EXPECT_FALSE(GameActive());
  const std::optional<double> ready =
      RunUntil([this] { return engine.Find("Game") != nullptr || GameActive(); });
  const std::optional<double> activated = RunUntil([this] { return GameActive(); });
  ASSERT_TRUE(activated);
  EXPECT_NEAR(*activated, 7.0, 0.05);
  // Two frames at 60 a second, so no further wait may lie between the load being ready and the
  // scene becoming active.
  EXPECT_LE(*activated - *ready, 1.0 / 30) << "at once";
}

TEST_F(SplashLoaderTest, TheSliderBlendsTowardsTheLoadEverFasterAndAimsAtOneOnceItIsReady) {
  GameSceneOf(600);  // ready after 10 s
  Start();
  runner.RunSeconds(0.25);
  // After 15 of 600 frames the load stands at 0.9 × 15 / 600 = 0.0225, and the slider must still
  // be below a fifth of that, 0.0045.
  EXPECT_LT(slider->Value(), 0.2f * (0.9f * 15 / 600)) << "slowly at first";
  runner.RunSeconds(1.75);
  // After 2 s and 120 frames the load stands at 0.18, and the slider must be within 0.02 of it.
  EXPECT_NEAR(slider->Value(), 0.9f * 120 / 600, 0.02f) << "then close behind the load";
  RunUntil([this] { return GameActive(); });
  runner.RunSeconds(0.1);
  EXPECT_GT(slider->Value(), 0.9f) << "the target jumped to 1 at 0.9";
  EXPECT_GE(splash->t, 1.0f) << "ten seconds of blend";
}

TEST_F(SplashLoaderTest, ItStartsTheServicesTheRuntimeCarriesAndWorksWithoutASlider) {
  // Reports itself running only once StartService has been called, so `started` shows whether the
  // loader's start of the runtime reached what it carries.
  struct Notifications : platform::ServicesRuntime::Carried {
    std::string_view ServiceName() const override { return "notifications"; }
    bool IsRunning() const override { return started; }
    void StartService() override { started = true; }
    bool started = false;
  } notifications;
  runtime->Carry(notifications);
  withSlider = false;
  GameSceneOf(4);
  Start();
  runner.Step();
  EXPECT_TRUE(runtime->IsInitialized());
  EXPECT_TRUE(notifications.started);
  EXPECT_TRUE(RunUntil([this] { return SplashGone(); }));
}

TEST(SplashLoaderApproximatelyTest, TheLoadStandsAtNineTenthsWithinSinglePrecision) {
  EXPECT_TRUE(SplashLoader::Approximately(0.9f * 4 / 4, 0.9f));
  EXPECT_TRUE(SplashLoader::Approximately(0.9f, 0.9f + 1e-7f));
  // With 419 of 420 steps done the load stands at about 0.8979. A tolerance wide enough to accept
  // that would take the load for ready a step early.
  EXPECT_FALSE(SplashLoader::Approximately(0.9f * 419 / 420, 0.9f));
  EXPECT_FALSE(SplashLoader::Approximately(1.0f, 0.9f));
}

}  // namespace
}  // namespace hoopcraft
