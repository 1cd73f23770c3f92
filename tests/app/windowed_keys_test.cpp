/*
 * Drives the windowed game through SDL's event queue and checks the game state, the panels shown,
 * the ball and the pending reminders. Pushing an event changes nothing by itself: Frames has to
 * run before the result can be read, as it empties the queue into the window and then steps the
 * engine. Each test gets a newly started game, and its steps build on one another, so a key's
 * meaning depends on the state the earlier ones left.
 */
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/game_app.h"
#include "core/constants/game_state.h"
#include "platform/app/window.h"
#include "platform/scene/game_object.h"
#include "platform/services/local_notifications.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "scenes/content_loader.h"
#include "shooting/shooter.h"
#include "support/graphics_drivers.h"
#include "support/private_session_bus.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;

// The whole game in its window on SDL's offscreen driver, its events pushed into SDL's queue
// as the desktop's would arrive, each frame run as the windowed loop runs it.
class WindowedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GraphicsOptions graphics;
    graphics.window.videoDriver = "offscreen";
    graphics.window.size = glm::ivec2(540, 960);
    try {
      game = std::make_unique<GameApp>(
          GameApp::Options{ContentLoader::BuiltIn().content, dir.Path(), 1, false}, graphics);
      testing::KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << error.what();
    }
    game->Start();
    Frames(2);
  }

  // Events are pumped before the step, so one pushed just before Frames(1) acts in that same
  // frame. The step is fixed: 120 frames are 2 seconds of game time, however long they take to
  // run.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      game->GetGraphics().window->PumpEvents();
      game->GetEngine().StepFrame(1.0f / 60);
    }
  }
  static void Push(const SDL_Event& event) {
    // SDL_PushEvent wants a pointer it may write to and copies the event into its queue, so a
    // local is enough and the caller can reuse its own.
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
  }
  // Both halves of the key press are queued before the next pump and so arrive in one frame. Only
  // the keycode is filled in; scancode, modifiers and window id stay zero.
  static void Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    Push(event);
    event.type = SDL_KEYUP;
    Push(event);
  }
  static void WindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    Push(event);
  }
  std::string State() {
    return game->GetEngine().Assets().Get<platform::Variable<std::string>>("gameState").Value();
  }
  bool Shown(const std::string& panel) {
    // A path that finds nothing counts as not shown, so a renamed panel fails the tests that
    // expect it.
    const platform::GameObject* object = game->GetEngine().Find("UI/" + panel);
    return object != nullptr && object->ActiveInHierarchy();
  }

  // Declared before the game so that it is destroyed after it.
  testing::TempDir dir;
  std::unique_ptr<GameApp> game;
};

TEST_F(WindowedKeysTest, SpaceStartsEscOpensAndClosesTheOptionsAndEnterPressesTheMainButton) {
  Key(SDLK_SPACE);
  Frames(1);
  EXPECT_EQ(State(), GameState::GameStarted) << "TAP TO PLAY";
  // Esc and P both bring up a menu over the game, so the panel is checked too: OptionsMenu for the
  // one, PauseMenu for the other.
  Key(SDLK_ESCAPE);
  Frames(1);
  EXPECT_EQ(State(), GameState::Paused);
  EXPECT_TRUE(Shown("OptionsMenu"));
  Key(SDLK_ESCAPE);
  Frames(1);
  EXPECT_EQ(State(), GameState::GameStarted);
  EXPECT_TRUE(Shown("MainMenu"));
  Key(SDLK_p);
  Frames(1);
  EXPECT_TRUE(Shown("PauseMenu"));
  Key(SDLK_RETURN);
  Frames(1);
  EXPECT_EQ(State(), GameState::GameStarted) << "RESUME";
  EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(WindowedKeysTest, MinimisedDuringAThrowTheGameStopsAndWaitsBehindThePauseCard) {
  Key(SDLK_SPACE);
  Frames(2);
  Shooter* shooter = Shooter::Active(game->GetEngine());
  ASSERT_NE(shooter, nullptr);
  ASSERT_TRUE(shooter->IsBallWaiting());
  // Taken before the throw, so that it is the thrown ball that is followed whatever is placed
  // later.
  platform::GameObject* ball = shooter->LastPlacedBall();
  // The throw is raised on the gesture's channel with the shooter's exact strength, with no
  // pointer movement to imitate.
  game->GetEngine()
      .Assets()
      .Get<platform::EventChannel<glm::vec2>>("onGestureEnd")
      .Raise(shooter->ExactStrength());
  // Ten frames, a sixth of a second, put the ball in flight before the window goes.
  Frames(10);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  EXPECT_EQ(State(), GameState::Paused);
  EXPECT_TRUE(Shown("PauseMenu"));
  const glm::vec3 stopped = ball->GetTransform().Position();
  Frames(120);
  // Compared without a tolerance: a stopped ball may not drift at all in these 2 seconds.
  EXPECT_EQ(ball->GetTransform().Position(), stopped) << "the throw waits in the air";

  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(30);
  EXPECT_EQ(State(), GameState::Paused) << "coming back alone does not start play";
  EXPECT_EQ(ball->GetTransform().Position(), stopped);
  // With the pause card up, Space resumes play, where at the main menu it starts it.
  Key(SDLK_SPACE);
  Frames(10);
  EXPECT_EQ(State(), GameState::GameStarted);
  EXPECT_NE(ball->GetTransform().Position(), stopped) << "the throw flies on";
}

// The pause card takes the main menu's place as the window goes, yet the daily gift's reminders
// wait on the desktop's notifications while it is away, and go when it is back.
TEST_F(WindowedKeysTest, MinimisedInPlayTheGiftsRemindersWaitUntilTheWindowIsBack) {
  auto& notifications = *game->GetEngine().Service<platform::LocalNotifications>();
  EXPECT_STREQ(notifications.Backend().Name(), "desktop");
  Key(SDLK_SPACE);
  Frames(2);
  // Play must be running first, or the pause card would not be what takes the menu's place.
  ASSERT_EQ(State(), GameState::GameStarted);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  ASSERT_TRUE(Shown("PauseMenu"));
  EXPECT_EQ(notifications.Pending().size(), 4u);
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frames(2);
  EXPECT_TRUE(notifications.Pending().empty());
}

// The whole way to the desktop: away, the first reminder comes due and the game's window, still
// running in the background, hands it to the session's notification server (a stand-in on a
// bus of the test's own).
TEST_F(WindowedKeysTest, AReminderThatComesDueWhileTheWindowIsAwayReachesTheDesktop) {
  testing::PrivateSessionBus bus;
  if (!bus.StartMockNotificationServer()) GTEST_SKIP() << bus.Error();
  platform::Clock& clock = game->GetEngine().LocalClock();
  // A fixed start makes the due times independent of the machine's clock, and it is set before
  // minimising, when the reminders are scheduled.
  clock.Set(1'700'000'000);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(2);
  auto& notifications = *game->GetEngine().Service<platform::LocalNotifications>();
  ASSERT_EQ(notifications.Pending().size(), 4u);
  // One day in seconds: the first of the four reminders comes due and three stay pending.
  clock.Advance(86400);
  bool shown = false;
  // The game's time is stepped, but the notification server answers in real time, hence the sleep
  // between frames. The 600 tries allow it at least 6 seconds.
  for (int i = 0; i < 600 && !shown; ++i) {
    Frames(1);
    shown = notifications.Pending().size() == 3;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(shown) << "the first reminder is shown and no longer pending";
  // A shorter pending list shows only the game's side; the call in the bus's log proves that the
  // reminder arrived, with its title and the start of its text.
  ASSERT_TRUE(bus.WaitForCall("Notify")) << bus.CallLog();
  EXPECT_NE(bus.CallLog().find("\"Daily Gift\" \"Your daily gift is ready"), std::string::npos)
      << bus.CallLog();
}

}  // namespace
}  // namespace hoopcraft
