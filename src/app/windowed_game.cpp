/*
 * Drives a started, windowed game frame by frame until something asks the engine to quit, either
 * live (Run) or from a recording (Replay). Both request the screenshot before their loop; its
 * callback stores the result and requests the quit that ends the loop. After the loop they send
 * the app-quit event and turn the outcome into an exit status.
 */
#include "app/windowed_game.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/game_app.h"
#include "app/replay_player.h"
#include "platform/app/runner.h"
#include "platform/app/window.h"
#include "platform/app/windowed_runner.h"
#include "platform/input/keyboard.h"
#include "platform/render/scene_renderer.h"

namespace hoopcraft {

namespace {

// How long the game runs on after a replay's end, for its level-end card to show.
constexpr double kAfterTheEndSeconds = 2;

// Asks for the screenshot, if one is wanted; `shot` holds the result once it is taken.
void RequestScreenshot(GameApp& game, const WindowedGame::Options& options,
                       std::optional<platform::ScreenshotResult>& shot) {
  // The callback keeps references to the engine and to `shot`, so the caller's variable must live
  // as long as the renderer may still call it.
  if (!options.screenshot) return;
  platform::Engine& engine = game.GetEngine();
  game.GetGraphics().scene->RequestScreenshot(
      *options.screenshot, options.screenshotFrames,
      [&engine, &shot](const platform::ScreenshotResult& result) {
        shot = result;
        engine.RequestQuit();
      });
}

// 0, or 1 with the reason printed.
int ScreenshotStatus(const WindowedGame::Options& options,
                     const std::optional<platform::ScreenshotResult>& shot) {
  // Wanting a screenshot after 30 frames in a run limited to 10 ends here: the loop stops first
  // and `shot` stays empty.
  if (options.screenshot && !shot) {
    fmt::print(stderr, "hoopcraft: --screenshot: the run ended before frame {}\n",
               options.screenshotFrames);
    return 1;
  }
  if (shot && !shot->ok) {
    fmt::print(stderr, "hoopcraft: --screenshot: {}\n", shot->error);
    return 1;
  }
  return 0;
}

}  // namespace

int WindowedGame::Run(GameApp& game, const Options& options) {
  const platform::Graphics& graphics = game.GetGraphics();
  if (!graphics.window) throw std::logic_error("WindowedGame needs a windowed GameApp");
  platform::Engine& engine = game.GetEngine();
  std::optional<platform::ScreenshotResult> shot;
  RequestScreenshot(game, options, shot);
  platform::WindowedRunner runner(engine, *graphics.window);
  // The limit is tested before the step, so a limit of 0 runs no frame at all.
  for (int64_t frame = 0; !engine.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    runner.Step();
  }
  if (options.frames && !options.screenshot) fmt::print("{}\n", game.Summary());
  engine.SendAppQuit();
  return ScreenshotStatus(options, shot);
}

int WindowedGame::Replay(GameApp& game, ReplayPlayer& player, const Options& options,
                         const std::function<void(const std::string&)>& print) {
  const platform::Graphics& graphics = game.GetGraphics();
  if (!graphics.window) throw std::logic_error("WindowedGame needs a windowed GameApp");
  platform::Engine& engine = game.GetEngine();
  std::optional<platform::ScreenshotResult> shot;
  RequestScreenshot(game, options, shot);
  bool paused = false;
  bool stepOnce = false;
  // The player's keys steer the showing; the game hears only the recording's.
  platform::Subscription keys = graphics.window->Events().Observe([&](const SDL_Event& event) {
    const std::optional<platform::KeyPress> press = platform::Keyboard::PressOf(event);
    // Repeats from a held key are ignored; otherwise holding Space would flip the pause on and
    // off.
    if (!press || press->repeat) return;
    if (press->key == platform::Key::Space) paused = !paused;
    // While the replay is playing this stores false, so no step is left over for the next pause.
    if (press->key == platform::Key::Right) stepOnce = paused;
    if (press->key == platform::Key::Escape) engine.RequestQuit();
  });
  platform::WindowedRunner runner(engine, *graphics.window);
  // At 1/60 s a frame, the 2 seconds come to 120 frames.
  int framesAfterTheEnd = platform::Runner::FramesFor(kAfterTheEndSeconds);
  while (!engine.QuitRequested()) {
    // The loop keeps turning while paused or finished, because only a key or a closed window leads
    // out of this state.
    if ((paused && !stepOnce) || (player.Done() && framesAfterTheEnd <= 0)) {
      runner.Idle();
      continue;
    }
    stepOnce = false;
    // The recording is used up, so the runner steps the game without the player.
    if (player.Done()) {
      --framesAfterTheEnd;
      runner.Step();
      continue;
    }
    player.Step([&runner] { runner.Step(); });
    // This branch is not entered again once the player is done, so the verdict is not repeated; a
    // replay that is quit early gets its verdict after the loop.
    if (player.Done()) print(player.Verdict());
  }
  if (!player.Done()) print(player.Verdict());
  engine.SendAppQuit();
  const int screenshot = ScreenshotStatus(options, shot);
  // A difference from the recording decides the status first, but a failed screenshot has already
  // had its reason printed.
  return player.FirstDifference() ? 1 : screenshot;
}

}  // namespace hoopcraft
