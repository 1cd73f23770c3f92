#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/automation_console.h"
#include "app/game_app.h"
#include "platform/audio/sdl_audio_mixer.h"
#include "scenes/content_loader.h"
#include "support/disk_audio.h"
#include "support/graphics_drivers.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using nlohmann::json;

// Stretches of the output are read from a little after what shapes them (the buffer in flight
// has been written by then), each a quarter of a second long.
constexpr double kSettle = 0.1;
constexpr double kStretch = 0.25;

// The windowed game (SDL's offscreen video driver, SDL_mixer on SDL's disk audio driver), as
// heard: the mixed output it writes, read back stretch by stretch while a console drives it.
class SoundOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GraphicsOptions options;
    options.window.videoDriver = "offscreen";
    try {
      game.emplace(GameApp::Options{ContentLoader::BuiltIn().content, dir.Path(), 1, false},
                   options);
      testing::KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error.what();
    }
    mixer =
        dynamic_cast<platform::SdlAudioMixer*>(game->GetEngine().Service<platform::AudioMixer>());
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->Device().driver, "disk");
    game->Start();
    console.emplace(*game, in, out);
    Ok({{"cmd", "frames"}, {"n", 2}});
  }

  json Ok(const json& command) {
    json answer = json::parse(console->Answer(command.dump()));
    EXPECT_EQ(answer["ok"], true) << command.dump() << " → " << answer.dump();
    return answer;
  }
  // The level of the output just after now.
  double LevelNext() { return LevelFrom(disk.Written()); }
  double LevelFrom(size_t mark) {
    const auto& device = mixer->Device();
    return disk.Level(mark, kSettle, kStretch, device);
  }

  testing::DiskAudio disk;  // first: it picks the driver that the game's mixer opens
  testing::TempDir dir;
  std::optional<GameApp> game;
  platform::SdlAudioMixer* mixer = nullptr;
  std::istringstream in;
  std::ostringstream out;
  std::optional<AutomationConsole> console;
};

TEST_F(SoundOutputTest, TheMusicIsHeardABasketIsLouderAndAllSoundOffIsSilence) {
  const double music = LevelNext();
  EXPECT_GT(music, 0.02) << "the music and the court's ambience are heard";

  const size_t basket = disk.Written();
  Ok({{"cmd", "raise"}, {"asset", "onScoredTheShot"}});
  Ok({{"cmd", "raise"}, {"asset", "onLateScoredTheShot"}});
  const double withBasket = LevelFrom(basket);
  EXPECT_GT(withBasket, music * 1.2) << "the rim and the net over the music";

  Ok({{"cmd", "click"}, {"path", "UI/MainMenu/Options"}});
  Ok({{"cmd", "toggle"}, {"path", "UI/OptionsMenu/Sound/Toggle"}, {"on", false}});
  EXPECT_EQ(LevelNext(), 0) << "all sound off writes silence";
  Ok({{"cmd", "toggle"}, {"path", "UI/OptionsMenu/Sound/Toggle"}, {"on", true}});
  EXPECT_GT(LevelNext(), 0.02) << "and back on, the music again";
  std::printf("output level (RMS of full scale): music and ambience %.3f, with a basket %.3f\n",
              music, withBasket);
}

}  // namespace
}  // namespace hoopcraft
