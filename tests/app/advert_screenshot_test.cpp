/*
 * Runs the game on an offscreen window and checks the house advert by reading pixels out of
 * screenshots. SetUp leaves the advert on screen, and the test then takes pictures during the
 * countdown, once the advert can be closed, and after it is gone. The places to sample come from
 * the live UI rectangles, so the checks follow the layout, apart from small fixed insets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "platform/app/window.h"
#include "platform/input/pointer.h"
#include "platform/render/scene_renderer.h"
#include "platform/services/interstitial_ads.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content_loader.h"
#include "support/graphics_drivers.h"
#include "support/object_at.h"
#include "support/screenshot_picture.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using platform::Rect;
using testing::Picture;

// A channel of exactly 235 already fails, so pale tints do not count as white.
bool IsWhite(glm::ivec3 c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}

// Each pixel is tested at its centre: pixel (10, 4) counts when the rectangle contains (10.5,
// 4.5).
size_t CountInside(const std::vector<glm::ivec2>& points, const Rect& rect) {
  size_t count = 0;
  for (const glm::ivec2 p : points) count += rect.Contains(glm::vec2(p) + 0.5f) ? 1 : 0;
  return count;
}

// The windowed game on SDL's offscreen driver, with a house advert shown over the main menu.
class AdvertScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GraphicsOptions options;
    options.window.videoDriver = "offscreen";
    try {
      // Built inside the try so that a missing display skips the test, while an exception of
      // another type still fails it.
      game.emplace(GameApp::Options{ContentLoader::BuiltIn().content, dir.Path(), 1, false},
                   options);
      testing::KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error.what();
    }
    game->Start();
    game->RunFrames(100);
    ads = game->GetEngine().Service<platform::InterstitialAds>();
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    game->RunFrames(2);
  }

  Picture Shoot(const std::string& name) {
    const std::string path = (dir.Path() / name).string();
    std::optional<platform::ScreenshotResult> result;
    game->GetGraphics().scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    // The callback writes to a local by reference, so the frame that delivers the result has to
    // run before this method returns.
    game->RunFrames(1);
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return testing::ReadScreenshot(path, name);
  }
  Rect ScreenRectOf(const std::string& path) {
    return testing::ComponentAt<platform::RectTransform>(game->GetEngine(), path).ScreenRect();
  }

  testing::TempDir dir;
  // Declared after the directory, so the game is destroyed while its data directory still exists.
  std::optional<GameApp> game;
  platform::InterstitialAds* ads = nullptr;
};

TEST_F(AdvertScreenshotTest, TheCardShowsTheNextCourtAndItsCloseButtonComesAfterTheCountdown) {
  const Picture counting = Shoot("advert_countdown.png");
  EXPECT_GT(counting.DistinctColours(), 50u);
  const Rect card = ScreenRectOf("HouseAdvert/Card/Card");
  EXPECT_TRUE(IsWhite(counting.At(glm::vec2(card.min.x + 30, card.Center().y))));
  // Riverside, the court ahead, is painted in its own sky.
  const glm::ivec3 sky(glm::round(ContentLoader::BuiltIn().content.courts[1].look.sky * 255.0f));
  const Rect picture = ScreenRectOf("HouseAdvert/Card/Picture");
  const glm::ivec3 painted = counting.At(glm::vec2(picture.min.x + 20, picture.min.y + 40));
  // Being off by 6 in all three channels gives a distance of about 10.4 and passes; 7 in each
  // gives about 12.1 and fails.
  EXPECT_LT(glm::length(glm::vec3(painted - sky)), 12.0f)
      << painted.r << ", " << painted.g << ", " << painted.b;
  const Rect corner = ScreenRectOf("HouseAdvert/Countdown");
  EXPECT_GT(CountInside(counting.Where(IsWhite), corner), 50u) << "the countdown's number";

  game->RunFrames(300);
  const Picture closable = Shoot("advert_close.png");
  const Rect close = ScreenRectOf("HouseAdvert/Close");
  EXPECT_GT(CountInside(closable.Where(IsWhite), close), 50u) << "the close button's cross";

  auto& pointer = *game->GetEngine().Service<platform::Pointer>();
  pointer.ScriptPress(close.Center());
  game->RunFrames(1);
  // The release goes in only after a frame has run with the press, so the game sees the two in
  // separate frames.
  pointer.ScriptRelease();
  game->RunFrames(2);
  EXPECT_FALSE(ads->IsShowing());
  // The card's rectangle was measured while the advert was up, and it is reused here to look at
  // the same spot.
  const Picture after = Shoot("after_advert.png");
  EXPECT_FALSE(IsWhite(after.At(glm::vec2(card.min.x + 30, card.Center().y))))
      << "the court again, where the card was";
}

}  // namespace
}  // namespace hoopcraft
