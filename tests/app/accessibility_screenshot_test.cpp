#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/constants/game_state.h"
#include "platform/app/window.h"
#include "platform/render/scene_renderer.h"
#include "platform/shared/variable.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "scenes/content_loader.h"
#include "support/graphics_drivers.h"
#include "support/object_at.h"
#include "support/screenshot_picture.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::Rect;
using testing::Picture;

// The power bar's orange fill and the white of its frame, on the court.
bool IsBarFrame(glm::ivec3 c) {
  return c.r > 225 && c.g > 225 && c.b > 225;
}

// The game in a window on SDL's offscreen driver, with the accessibility choices set as a
// player would set them, at the window size the test gives.
class AccessibilityScreenshotTest : public ::testing::Test {
 protected:
  void Open(glm::ivec2 size, const std::string& mode = "swipe") {
    platform::GraphicsOptions options;
    options.window.videoDriver = "offscreen";
    options.window.size = size;
    try {
      game.emplace(GameApp::Options{ContentLoader::BuiltIn().content, dir.Path(), 1, false},
                   options);
      testing::KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error.what();
    }
    game->ChoosePlayMode(mode);
    game->Start();
    game->RunFrames(5);
  }

  Picture Shoot(const std::string& name) {
    const std::string path = (dir.Path() / name).string();
    std::optional<platform::ScreenshotResult> result;
    game->GetGraphics().scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    game->RunFrames(1);
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return testing::ReadScreenshot(path, name);
  }

  platform::GameObject& At(const std::string& path) {
    return testing::ObjectAt(game->GetEngine(), path);
  }
  template <class C>
  C& Get(const std::string& path) {
    return testing::ComponentAt<C>(game->GetEngine(), path);
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(Get<platform::Button>(path).Click()) << path;
    game->RunFrames(2);
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(Get<platform::Toggle>(path).Click()) << path;
    game->RunFrames(2);
  }
  void OpenThePage() {
    Click("UI/MainMenu/Options");
    Click("UI/OptionsMenu/AccessibilityLink");
  }
  void CloseThePage() {
    Click("UI/OptionsMenu/Accessibility/Back");
    Click("UI/OptionsMenu/Back");
  }
  platform::Variable<std::string>& State() {
    return game->GetEngine().Assets().Get<platform::Variable<std::string>>("gameState");
  }

  testing::TempDir dir;
  std::optional<GameApp> game;
};

TEST_F(AccessibilityScreenshotTest, LeftHandPutsTheBarAndTheCornerButtonsOnTheOtherSide) {
  Open({540, 960});
  OpenThePage();
  Shoot("accessibility_page.png");
  Tap("UI/OptionsMenu/Accessibility/LeftHand/Toggle");
  CloseThePage();
  Click("UI/MainMenu/TapToPlay");
  game->RunFrames(90);
  const Picture picture = Shoot("left_hand_play.png");

  const Rect bar = Get<platform::RectTransform>("HUD/PowerBar").ScreenRect();
  EXPECT_LT(bar.Max().x, 540 / 2) << "the bar on the left";
  const auto frame = picture.Where(IsBarFrame);
  size_t left = 0;
  for (const glm::ivec2 p : frame) {
    if (bar.Contains(glm::vec2(p) + 0.5f)) ++left;
  }
  EXPECT_GT(left, 300u) << "its frame drawn there";
  EXPECT_GT(Get<platform::RectTransform>("UI/MainMenu/Options").ScreenRect().min.x, 540 / 2)
      << "the gear on the right";
  EXPECT_LT(Get<platform::RectTransform>("UI/MainMenu/Pause").ScreenRect().Max().x, 540 / 2)
      << "the pause button on the left";
}

TEST_F(AccessibilityScreenshotTest, LargeTextOnThePortraitAndTheLandscapeWindow) {
  for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1680, 720)}) {
    const std::string name = std::to_string(size.x) + "x" + std::to_string(size.y);
    SCOPED_TRACE(name);
    game.reset();
    Open(size);
    if (!game) return;
    OpenThePage();
    Tap("UI/OptionsMenu/Accessibility/TextSize/150");
    Shoot("text_150_page_" + name + ".png");
    Click("UI/OptionsMenu/Accessibility/Back");
    Shoot("text_150_settings_" + name + ".png");
    Click("UI/OptionsMenu/Back");
    Shoot("text_150_menu_" + name + ".png");
    State().SetValue(GameState::GameStarted);
    State().SetValue(GameState::GameComplete);
    game->RunFrames(90);
    Shoot("text_150_level_complete_" + name + ".png");
  }
}

TEST_F(AccessibilityScreenshotTest, TheLevelEndPanelsTellTheAssistInPlay) {
  Open({540, 960}, "tap");
  OpenThePage();
  Tap("UI/OptionsMenu/Accessibility/SlowSweep/Toggle");
  CloseThePage();
  State().SetValue(GameState::GameStarted);
  State().SetValue(GameState::GameComplete);
  game->RunFrames(90);
  ASSERT_TRUE(At("UI/GameCompleteMenu/AssistNote").ActiveInHierarchy());
  Shoot("assist_level_complete.png");
}

}  // namespace
}  // namespace hoopcraft
