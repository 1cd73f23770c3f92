#pragma once

// The built-in game, headless or in its window, played the way a player plays it, for the
// benchmarks that measure a frame in each of the game's situations: the main menu, a ball waiting
// for its swipe, a ball in flight. The driver does its own work (finding buttons, planning swipes)
// between frames, so that a benchmark can time or count exactly the frames it steps itself.
//
//   GameDriver game;
//   game.Step(60);               // on the main menu
//   game.ToWaitingBall();        // taps TAP TO PLAY, runs until a ball waits
//   game.Throw();                // swipes it at the hoop; returns after the release
//   while (game.InFlight()) game.Step();

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_app.h"
#include "app/swipe_shot_advisor.h"
#include "core/constants/game_state.h"
#include "input/power_bar.h"
#include "input/strength_swipe.h"
#include "platform/app/runner.h"
#include "platform/app/window.h"
#include "platform/app/windowed_runner.h"
#include "platform/input/pointer.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content_loader.h"
#include "scratch_directory.h"
#include "shooting/shooter.h"

namespace hoopcraft::bench {

class GameDriver {
 public:
  struct Options {
    platform::GraphicsOptions graphics = GameApp::Headless();
    // The first built-in court alone, with one level of ten baskets that misses never fail, so
    // that a benchmark throws on and on (the driver plays the next level when one ends); else
    // the built-in courts as they stand.
    bool oneLevel = true;
    // Windowed frames paced at 60 a second as the game's are, or else run back to back.
    bool paced = true;
    // Saves and settings; empty: a fresh scratch directory.
    std::filesystem::path dataDir;
    // As the windowed game starts: on its splash, keeping only the recent events.
    bool asTheWindowedGame = false;
  };

  GameDriver();
  explicit GameDriver(const Options& options) : _game(AppOptions(options), options.graphics) {
    if (_game.GetGraphics().window != nullptr && options.paced) {
      _windowed.emplace(_game.GetEngine(), *_game.GetGraphics().window);
    }
    _game.Start();
    platform::AssetRegistry& assets = _game.GetEngine().Assets();
    using ObjectChannel = platform::EventChannel<platform::GameObject*>;
    _subscriptions.push_back(
        assets.Get<ObjectChannel>("onShoot").Observe([this](auto*) { _inFlight = true; }));
    for (const char* result : {"onScoredTheShot", "onMissedTheShot"}) {
      _subscriptions.push_back(
          assets.Get<ObjectChannel>(result).Observe([this](auto*) { _inFlight = false; }));
    }
    _gameState = &assets.Get<platform::Variable<std::string>>("gameState");
  }

  GameApp& Game() { return _game; }
  platform::Engine& GetEngine() { return _game.GetEngine(); }
  // Paced frames last as long as they take; the others exactly 1/60 s.
  void Step(int frames = 1) {
    platform::Window* window = _game.GetGraphics().window;
    for (int i = 0; i < frames; ++i) {
      if (_windowed) {
        const auto start = std::chrono::steady_clock::now();
        _windowed->Step();
        _longestPacedFrame = std::max(
            _longestPacedFrame,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        continue;
      }
      if (window != nullptr) window->PumpEvents();
      platform::Runner(GetEngine()).Step();
    }
  }
  // The longest paced frame so far, in ms: 1/60 s at least, as the pace waits out the rest.
  double LongestPacedFrame() const { return _longestPacedFrame; }

  const std::string& State() const { return _gameState->Value(); }
  bool InFlight() const { return _inFlight; }
  bool BallWaiting() {
    const Shooter* shooter = Shooter::Active(GetEngine());
    return shooter != nullptr && shooter->IsBallWaiting() && !_inFlight;
  }

  // Runs frames (closing adverts, tapping TAP TO PLAY, NEXT LEVEL or RETRY as they show) until a
  // ball waits, or the engine's frame count reaches `untilFrame`.
  void ToWaitingBall(int64_t untilFrame = INT64_MAX) {
    for (int frame = 0; !BallWaiting() && GetEngine().Time().FrameCount() < untilFrame; ++frame) {
      if (frame > kStallFrames) Fail("no ball came to wait for a swipe");
      if (Shows(Bot::kAdvertCloseButton)) {
        Tap(Bot::kAdvertCloseButton);
      } else if (State() == Constants::GameState::Init) {
        Tap(Bot::kPlayPrompt);
      } else if (State() == Constants::GameState::GameComplete) {
        Tap(Bot::kNextLevelButton);
      } else if (State() == Constants::GameState::GameOver) {
        Tap(Bot::kRetryButton);
      }
      Step();
    }
  }

  // Swipes the waiting ball exactly at the hoop; returns once the release frame has run.
  void Throw() {
    const Shooter* shooter = Shooter::Active(GetEngine());
    const PowerBar* bar = SwipeShotAdvisor::FindPowerBar(GetEngine());
    if (shooter == nullptr || bar == nullptr)
      Fail("there is no shooter or power bar to throw with");
    const auto plan = Helpers::StrengthSwipe::For(*bar, shooter->ExactStrength());
    for (const Helpers::StrengthSwipe::Step& step : plan.Steps()) {
      Helpers::StrengthSwipe::Apply(Pointer(), step);
      Step();
    }
    for (int frame = 0; !_inFlight; ++frame) {
      if (frame > 10) Fail("the swipe threw nothing");
      Step();
    }
  }

 private:
  static constexpr int kStallFrames = 60 * 60;

  static ScratchDirectory& Scratch() {
    static ScratchDirectory directory;
    return directory;
  }

  static GameApp::Options AppOptions(const Options& options) {
    GameApp::Options app{Content(options.oneLevel),
                         options.dataDir.empty() ? Scratch().Path() : options.dataDir, 1, false};
    if (options.asTheWindowedGame) {
      app.splash = true;
      app.recording = GameApp::EventRecording::Recent;
    }
    return app;
  }

  static hoopcraft::Content Content(bool oneLevel) {
    ContentLoader::Result loaded = ContentLoader::BuiltIn();
    if (!loaded.Ok()) Fail("the built-in content does not load");
    hoopcraft::Content content = loaded.content;
    if (oneLevel) {
      content.courts.resize(1);
      content.courts[0].levels.assign(1, {hoopcraft::Content::kBasketIconCount, false, 0});
    }
    return content;
  }

  [[noreturn]] static void Fail(const char* why) {
    std::fprintf(stderr, "benchmark: %s\n", why);
    std::exit(1);
  }

  platform::Pointer& Pointer() { return *GetEngine().Service<platform::Pointer>(); }

  bool Shows(const std::string& path) {
    const platform::GameObject* control = GetEngine().Find(path);
    return control != nullptr && control->ActiveInHierarchy();
  }

  // Presses the control for a frame and releases it the next.
  void Tap(const std::string& path) {
    if (!Shows(path)) return;
    const auto* rect = GetEngine().Find(path)->GetComponent<platform::RectTransform>();
    if (rect == nullptr) return;
    Pointer().ScriptPress(rect->ScreenRect().Center());
    Step();
    Pointer().ScriptRelease();
  }

  GameApp _game;
  std::optional<platform::WindowedRunner> _windowed;
  const platform::Variable<std::string>* _gameState = nullptr;
  std::vector<platform::Subscription> _subscriptions;
  bool _inFlight = false;
  double _longestPacedFrame = 0;
};

// Out here, where Options is complete with its defaults.
inline GameDriver::GameDriver() : GameDriver(Options{}) {}

}  // namespace hoopcraft::bench
