/*
 * Drives a WindowedRunner over an offscreen window by pushing SDL events into the queue and
 * stepping the loop by hand. An event pushed before a Step is read in that same Step, so each
 * check of the pointer, the UI or the clock follows the frame that took the event in. The fixture
 * opens the graphics first, since the runner is built on their window.
 */
#include "platform/app/windowed_runner.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "support/install_offscreen_graphics.h"
#include "support/probe.h"

namespace hoopcraft::platform {
namespace {

// Queues a left-button event at a window pixel for the next Step to read. A `which` of 0 is an
// ordinary mouse, not SDL_TOUCH_MOUSEID, which SDL gives to mouse events made from touches.
void PushMouseButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.which = 0;
  event.button.x = x;
  event.button.y = y;
  // SDL copies the event into its queue, so the local may go out of scope.
  SDL_PushEvent(&event);
}

// A real window on the offscreen driver, its events pushed into SDL's queue as a player's
// would arrive.
class WindowedRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Log().SetStderrEnabled(false);
    engine.Time().SetTargetFrameRate(0);  // no waiting between frames in a test
    if (const auto unavailable = testing::InstallOffscreenGraphics(engine, {360, 640}, graphics)) {
      // The skip returns from here with `runner` still null, and gtest then leaves the test body
      // out.
      GTEST_SKIP() << *unavailable;
    }
    runner = std::make_unique<WindowedRunner>(engine, *graphics.window);
  }

  // Declared before the engine so that it outlives the probes, which hold a pointer to it.
  std::vector<std::string> journal;
  Engine engine;
  Graphics graphics;
  // Declared last, so it is destroyed before the window and the engine it was built on.
  std::unique_ptr<WindowedRunner> runner;
};

TEST_F(WindowedRunnerTest, AMouseClickReachesThePointerInItsFrameAndClicksTheButtonUnderIt) {
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& object = engine.CreateObject("Button", &canvas);
  object.AddComponent<RectTransform>().Place({0.5f, 1}, {600, 300}, {0, -150});
  object.AddComponent<Image>();
  Button& button = object.AddComponent<Button>();
  int clicks = 0;
  Subscription count = button.onClick.Observe([&clicks] { ++clicks; });
  runner->Step();
  // The button spans rows 50…150 of the 640-pixel window (a third of its canvas units).
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 180, 100);
  runner->Step();
  const Pointer& pointer = *engine.Service<Pointer>();
  EXPECT_TRUE(pointer.WentDown());
  EXPECT_EQ(pointer.Position(), glm::vec2(180, 100));
  EXPECT_EQ(pointer.ScreenSize(), glm::vec2(360, 640)) << "the pointer knows the window's size";
  EXPECT_TRUE(graphics.ui->PressTakenThisFrame());
  PushMouseButton(SDL_MOUSEBUTTONUP, 180, 100);
  runner->Step();
  EXPECT_EQ(clicks, 1);

  // Row 500 is far past the button's last row, 150, so the pointer goes down but the UI leaves the
  // press alone.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, 180, 500);
  runner->Step();
  EXPECT_TRUE(pointer.WentDown());
  EXPECT_FALSE(graphics.ui->PressTakenThisFrame()) << "below the button: the game's press";
}

TEST_F(WindowedRunnerTest, ClosingTheWindowEndsTheLoopAndTellsTheComponents) {
  engine.CreateObject("Probe").AddComponent<testing::Probe>(&journal, "probe");
  runner->Step();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The quit is already queued, so the loop meets it and returns.
  runner->RunUntilQuit();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(journal.back(), "probe.OnAppQuit");
}

TEST_F(WindowedRunnerTest, EveryFrameLastsASixtiethOfASecondHoweverLongTheLastOneTook) {
  runner->Step();
  EXPECT_EQ(engine.Time().UnscaledDeltaTime(), Runner::kFrameSeconds);
  // 150 ms is nine frames' worth at sixty a second, yet the next frame still counts as one.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  runner->Step();
  EXPECT_EQ(engine.Time().UnscaledDeltaTime(), Runner::kFrameSeconds) << "after a stall";
  runner->Idle();
  EXPECT_EQ(engine.Time().FrameCount(), 2) << "an idle turn of the loop runs no frame";
}

}  // namespace
}  // namespace hoopcraft::platform
