/*
 * Covers the desktop window at three levels: how it fails without a usable video driver, the plain
 * arithmetic that places it on a display, and its reaction to SDL events. A placement is computed
 * or loaded from the preference store when the window opens, and saved there on a fullscreen
 * change or on quitting. The event tests push events into SDL's queue and then call PumpEvents,
 * since nothing is handled before that. Where no graphics context can be had they are skipped.
 */
#include "platform/app/window.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/storage/preference_store.h"
#include "support/graphics_drivers.h"
#include "support/probe.h"
#include "support/temp_dir.h"

namespace hoopcraft::platform {
namespace {

// Sets or clears an environment variable for the test's duration.
class ScopedEnvironment {
 public:
  // A null value clears the variable. The old value is copied into a string before the change,
  // because the pointer from getenv may not survive setenv.
  ScopedEnvironment(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was not set before is removed again, not left as an empty string.
  ~ScopedEnvironment() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }

 private:
  // Held as a bare pointer until the destructor runs, so the name must live that long; string
  // literals do.
  const char* _name;
  std::optional<std::string> _old;
};

TEST(WindowTest, WithoutADisplayTheWindowSaysSoInOneLineInsteadOfFallingBack) {
  // All three have to go: SDL finds X11 through DISPLAY and Wayland through WAYLAND_DISPLAY, and
  // SDL_VIDEODRIVER would name a driver outright.
  ScopedEnvironment display("DISPLAY", nullptr);
  ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  // Caught by hand so that, if a window does open, the failure can say on which driver.
  try {
    Window window(engine, WindowOptions{});
    FAIL() << "a window opened on " << window.VideoDriver();
  } catch (const DisplayError& error) {
    EXPECT_STREQ(error.what(), Window::kNoDisplayMessage);
  }
}

TEST(WindowTest, AnUnknownVideoDriverIsNamedInTheError) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  WindowOptions options;
  options.videoDriver = "no-such-driver";
  EXPECT_THAT([&] { Window window(engine, options); },
              ::testing::ThrowsMessage<DisplayError>(::testing::HasSubstr("'no-such-driver'")));
}

using Area = WindowPlacement::Area;
using Frame = WindowPlacement::Frame;

// The position is that of the window's content, so a title bar of 37 pixels pushes it down by 37
// from the top of the usable area.
struct OpeningCase {
  const char* desktop;
  Area usable;
  Frame frame;
  glm::ivec2 size;
  glm::ivec2 position;
};

TEST(WindowPlacementTest, TheWindowOpensAsTheLargestPortraitThatFitsCentredWithItsFrame) {
  // The shape is 9:16 in whole pixels, rounded down. In the first case 736 - 37 leaves 699, which
  // allows a width of 393, and 393 * 16 / 9 gives a height of 698. Centring rounds down too: (1366
  // - 393) / 2 = 486. The area's origin is added, so the second display gives 1920 + (1280 - 576)
  // / 2 = 2272.
  const std::vector<OpeningCase> cases = {
      // A laptop's 1366 × 768 less a 32-pixel panel; a 37-pixel title bar.
      {"1366x768", {{0, 32}, {1366, 736}}, {37, 0, 0, 0}, {393, 698}, {486, 32 + 37}},
      {"1920x1080 without a frame", {{0, 0}, {1920, 1080}}, {}, {607, 1079}, {656, 0}},
      {"a second display to the right", {{1920, 0}, {1280, 1024}}, {}, {576, 1024}, {2272, 0}},
      {"4K: never beyond a phone's screen", {{0, 0}, {3840, 2160}}, {}, {1080, 1920}, {1380, 120}},
      {"a portrait display: the width limits", {{0, 0}, {300, 1900}}, {}, {300, 533}, {0, 683}},
  };
  for (const OpeningCase& each : cases) {
    SCOPED_TRACE(each.desktop);
    const WindowPlacement opening = WindowPlacement::Opening(each.usable, each.frame);
    EXPECT_EQ(opening.size, each.size);
    EXPECT_EQ(opening.position, each.position);
    EXPECT_FALSE(opening.fullscreen);
    EXPECT_LE(opening.size.y + each.frame.Extra().y, each.usable.size.y) << "the title bar shows";
  }
  // The smallest size is 360 × 640, cut to what fits. In the second check 600 less a 30-pixel
  // title bar leaves 570, and the width stays 360, so the shape is not kept.
  EXPECT_EQ(WindowPlacement::SmallestSize({{0, 0}, {1366, 768}}, {}), glm::ivec2(360, 640));
  EXPECT_EQ(WindowPlacement::SmallestSize({{0, 0}, {800, 600}}, {30, 0, 0, 0}),
            glm::ivec2(360, 570))
      << "never more than the display holds";
}

struct RestoreCase {
  const char* name;
  WindowPlacement saved;
  WindowPlacement restored;
};

TEST(WindowPlacementTest, WhatThePlayerLeftIsRestoredWithinTodaysDisplays) {
  // Two displays side by side, the second starting at x = 1920. The 30 in the frame is the title
  // bar, so content may start no higher than y = 30 on either.
  const std::vector<Area> desktop = {{{0, 0}, {1920, 1050}}, {{1920, 0}, {1280, 1024}}};
  const Frame frame{30, 0, 0, 0};
  // A window is moved before it is shrunk. Over the right edge x becomes 1920 - 500 = 1420, while
  // one that is too tall is cut to 1050 - 30 = 1020. With its display gone it keeps its size and
  // is centred on the first: x = (1920 - 500) / 2 = 710 and y = 30 + (1020 - 800) / 2 = 140.
  const std::vector<RestoreCase> cases = {
      {"as it was", {{100, 200}, {500, 800}, false}, {{100, 200}, {500, 800}, false}},
      {"on the second display, fullscreen",
       {{2000, 40}, {600, 900}, true},
       {{2000, 40}, {600, 900}, true}},
      {"hanging off the right edge",
       {{1600, 100}, {500, 800}, false},
       {{1420, 100}, {500, 800}, false}},
      {"title bar above the top", {{100, 0}, {500, 800}, false}, {{100, 30}, {500, 800}, false}},
      {"too tall for its display", {{0, 0}, {500, 1400}, false}, {{0, 30}, {500, 1020}, false}},
      {"smaller than the smallest",
       {{100, 100}, {100, 100}, false},
       {{100, 100}, {360, 640}, false}},
      {"its display is gone", {{5000, 100}, {500, 800}, false}, {{710, 140}, {500, 800}, false}},
  };
  for (const RestoreCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(WindowPlacement::Restored(each.saved, desktop, frame), each.restored);
  }
  // With no display there is nothing to fit the window to, so the result is empty and not the
  // saved placement.
  EXPECT_EQ(WindowPlacement::Restored(cases[0].saved, {}, frame), std::nullopt);
}

TEST(WindowPlacementTest, APlacementIsSavedInThePreferenceStoreAndNonsenseIsNotLoaded) {
  testing::TempDir dir;
  Logger log;
  log.SetStderrEnabled(false);
  auto prefs = PreferenceStore::Open(dir.Path() / "prefs.db", log);
  EXPECT_EQ(WindowPlacement::Load(*prefs), std::nullopt) << "nothing saved yet";
  // A negative x is a valid place, as on a display to the left of the main one, and must survive
  // saving and loading.
  const WindowPlacement placement{{-300, 40}, {450, 800}, true};
  placement.Save(*prefs);
  EXPECT_EQ(WindowPlacement::Load(*prefs), placement);
  for (const auto& [key, value] : std::vector<std::pair<const char*, int32_t>>{
           {WindowPlacement::kWidthKey, 0},
           {WindowPlacement::kHeightKey, 100000},
           {WindowPlacement::kXKey, INT32_MIN},
       }) {
    SCOPED_TRACE(key);
    // Saved afresh in each round, so exactly one value is bad at a time. A single bad value makes
    // the whole placement unusable; it is not mended from the others.
    placement.Save(*prefs);
    prefs->SetInt(key, value);
    EXPECT_EQ(WindowPlacement::Load(*prefs), std::nullopt);
  }
}

// The game's window on SDL's offscreen driver, whose one display is 1024 × 768 and which draws
// no frame: its events are pushed into SDL's queue as the desktop's would arrive.
class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Log().SetStderrEnabled(false);
    // The store must be in place before a window opens, because that is where the window looks for
    // the last placement. Tests that need one save it before calling Open.
    engine.SetService(PreferenceStore::Open(dir.Path() / "prefs.db", engine.Log()));
    engine.CreateObject("Listener").AddComponent<testing::Probe>(&journal, "listener");
    engine.AwakenNewObjects();
  }

  // Opens the window as the game does, with no size asked for; false (and the test skipped)
  // where no OpenGL context can be had.
  bool Open() {
    WindowOptions options;
    options.videoDriver = "offscreen";
    try {
      window = std::make_unique<Window>(engine, options);
      testing::KeepGraphicsDriversLoaded();
    } catch (const DisplayError& error) {
      // Only a DisplayError leads to a skip. Any other exception leaves this function and fails
      // the test.
      unavailable = error.what();
      return false;
    }
    return true;
  }

  PreferenceStore& Prefs() { return *engine.Service<PreferenceStore>(); }

  void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    // SDL copies the event into its queue, so a local variable is enough. It stays there until
    // PumpEvents is called.
    SDL_PushEvent(&event);
  }
  void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
  // Keeps only the pause calls, in order, since the probe may write other callbacks to the same
  // journal.
  std::vector<std::string> Pauses() {
    std::vector<std::string> pauses;
    for (const std::string& line : journal) {
      if (line.find("OnAppPause") != std::string::npos) pauses.push_back(line);
    }
    return pauses;
  }

  // The order matters when the fixture is torn down, which runs from the bottom up: the window
  // goes before the engine it was built on, the engine before the journal its probe writes to, and
  // the directory last, after the store inside it.
  testing::TempDir dir;
  std::vector<std::string> journal;
  Engine engine;
  std::unique_ptr<Window> window;
  std::string unavailable;
};

TEST_F(WindowEventsTest, ItOpensAsTheLargestPortraitOnTheDisplayAtLeastTheSmallestSize) {
  if (!Open()) GTEST_SKIP() << unavailable;
  // The full height of 768 allows a width of 768 * 9 / 16 = 432, and (1024 - 432) / 2 = 296
  // centres it.
  EXPECT_EQ(window->Size(), glm::ivec2(432, 768));
  EXPECT_EQ(window->Placement(), (WindowPlacement{{296, 0}, {432, 768}, false}));
  EXPECT_EQ(window->MinimumSize(), WindowPlacement::kSmallestSize);
}

TEST_F(WindowEventsTest, ItOpensWhereThePlayerLeftItAndFullscreenIfItWas) {
  WindowPlacement{{20, 30}, {400, 700}, true}.Save(Prefs());
  if (!Open()) GTEST_SKIP() << unavailable;
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_EQ(window->Placement(), (WindowPlacement{{20, 30}, {400, 700}, true}))
      << "the windowed place is kept for when it leaves fullscreen";
}

TEST_F(WindowEventsTest, MinimisedHiddenOrOutOfFocusTheAppIsInTheBackgroundUntilAllAreUndone) {
  if (!Open()) GTEST_SKIP() << unavailable;
  // Two reasons to be in the background arrive in one pump, yet the app hears of a single pause.
  // It resumes when the last reason has gone, not the first.
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  window->PumpEvents();
  EXPECT_THAT(Pauses(), ::testing::ElementsAre("listener.OnAppPause(true)")) << "once";
  EXPECT_TRUE(window->InBackground());

  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  window->PumpEvents();
  EXPECT_THAT(Pauses(), ::testing::ElementsAre("listener.OnAppPause(true)"))
      << "shown again, but the keyboard is still elsewhere";
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  window->PumpEvents();
  EXPECT_THAT(Pauses(),
              ::testing::ElementsAre("listener.OnAppPause(true)", "listener.OnAppPause(false)"));

  // Either reason is enough by itself, and undoing that one brings the app back.
  for (SDL_WindowEventID away : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_LOST}) {
    journal.clear();
    PushWindowEvent(away);
    window->PumpEvents();
    PushWindowEvent(away == SDL_WINDOWEVENT_HIDDEN ? SDL_WINDOWEVENT_SHOWN
                                                   : SDL_WINDOWEVENT_FOCUS_GAINED);
    window->PumpEvents();
    EXPECT_THAT(Pauses(),
                ::testing::ElementsAre("listener.OnAppPause(true)", "listener.OnAppPause(false)"))
        << away;
  }
}

TEST_F(WindowEventsTest, F11AndAltEnterToggleFullscreenWhichIsRemembered) {
  if (!Open()) GTEST_SKIP() << unavailable;
  PushKey(SDLK_F11);
  window->PumpEvents();
  EXPECT_TRUE(window->IsFullscreen());
  // The change is stored as soon as the event is handled, without waiting for the window to close.
  // The height stored is still the windowed 768, so there is a size to return to.
  EXPECT_EQ(Prefs().GetInt(WindowPlacement::kFullscreenKey, -1), 1);
  EXPECT_EQ(Prefs().GetInt(WindowPlacement::kHeightKey, -1), 768) << "with the windowed size";

  PushKey(SDLK_RETURN);
  window->PumpEvents();
  EXPECT_TRUE(window->IsFullscreen()) << "Enter alone is the keyboard's, not the window's";
  PushKey(SDLK_RETURN, KMOD_LALT);
  window->PumpEvents();
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_EQ(Prefs().GetInt(WindowPlacement::kFullscreenKey, -1), 0);
}

TEST_F(WindowEventsTest, ClosingTheWindowRemembersWhereItWasMoved) {
  if (!Open()) GTEST_SKIP() << unavailable;
  SDL_Window* sdl = nullptr;
  // SDL returns null for an id without a window, so the search goes on to the first id that has
  // one. The upper bound keeps it from running on if there is none.
  for (Uint32 id = 1; id < 10000 && !sdl; ++id) sdl = SDL_GetWindowFromID(id);  // the only one
  ASSERT_NE(sdl, nullptr);
  // The window is really moved before the event is pushed, as the saved position has to match
  // where it stands: 50, 60 with the size unchanged.
  SDL_SetWindowPosition(sdl, 50, 60);
  PushWindowEvent(SDL_WINDOWEVENT_MOVED);
  window->PumpEvents();
  EXPECT_FALSE(Prefs().HasKey(WindowPlacement::kXKey)) << "not while it may still be moving";
  SDL_Event quit{};
  // Quitting is what writes the position, and the same pump must also pass the request on to the
  // engine.
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window->PumpEvents();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(WindowPlacement::Load(Prefs()), (WindowPlacement{{50, 60}, {432, 768}, false}));
}

}  // namespace
}  // namespace hoopcraft::platform
