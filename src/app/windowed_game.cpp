#include "app/windowed_game.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/game_app.h"
#include "platform/app/windowed_runner.h"
#include "platform/render/scene_renderer.h"

namespace hoopcraft {

int WindowedGame::Run(GameApp& game, const Options& options) {
  const platform::Graphics& graphics = game.GetGraphics();
  if (!graphics.window) throw std::logic_error("WindowedGame needs a windowed GameApp");
  platform::Engine& engine = game.GetEngine();
  std::optional<platform::ScreenshotResult> shot;
  if (options.screenshot) {
    graphics.scene->RequestScreenshot(*options.screenshot, options.screenshotFrames,
                                      [&engine, &shot](const platform::ScreenshotResult& result) {
                                        shot = result;
                                        engine.RequestQuit();
                                      });
  }
  platform::WindowedRunner runner(engine, *graphics.window);
  for (int64_t frame = 0; !engine.QuitRequested(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    runner.Step();
  }
  if (options.frames && !options.screenshot) fmt::print("{}\n", game.Summary());
  engine.SendAppQuit();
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

}  // namespace hoopcraft
