/*
 * Plays the built game in an offscreen window, sets accessibility choices by clicking through the
 * settings pages, and checks what reaches the screen. Open has to come first, because the other
 * helpers reach the game through `game`, which is empty until then. Shoot runs a frame and hands
 * back the picture. The tests compare rectangles and pixels in it, or just keep it for a person to
 * look at. For colours, a pixel goes through ToLinear and Seen to a luminance, and Contrast
 * compares two of those.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/constants/game_state.h"
#include "platform/app/window.h"
#include "platform/render/scene_renderer.h"
#include "platform/shared/variable.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "scenes/content_loader.h"
#include "support/graphics_drivers.h"
#include "support/object_at.h"
#include "support/screenshot_picture.h"
#include "support/temp_dir.h"
#include "ui/level_progress.h"
#include "ui/zone_progress.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::Rect;
using testing::Picture;

// The power bar's orange fill and the white of its frame, on the court.
bool IsBarFrame(glm::ivec3 c) {
  // Strict and on all three channels: (226, 226, 226) counts, while a strong orange fails on its
  // low blue.
  return c.r > 225 && c.g > 225 && c.b > 225;
}

// ---- Colour vision ---------------------------------------------------------------------------

float ToLinear(int channel) {
  const float c = static_cast<float>(channel) / 255.0f;
  // The sRGB decoding curve: straight near black, a power above. Channel 10 is 0.0392 and is
  // divided, giving about 0.003; channel 11 is 0.0431 and takes the power.
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// How the three common colour-vision deficiencies see a colour, at full severity (Machado,
// Oliveira and Fernandes 2009), in linear RGB.
enum class Vision { Typical, Protanopia, Deuteranopia, Tritanopia };
// Typical is in the list so that a pair must also stand apart for a viewer with no deficiency.
const Vision kVisions[] = {Vision::Typical, Vision::Protanopia, Vision::Deuteranopia,
                           Vision::Tritanopia};
const char* Name(Vision vision) {
  switch (vision) {
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
    case Vision::Typical:
      break;
  }
  return "typical";
}

glm::vec3 Seen(glm::ivec3 colour, Vision vision) {
  // The matrices work on linear light, so the channels are decoded before the multiplication, not
  // after.
  const glm::vec3 rgb(ToLinear(colour.r), ToLinear(colour.g), ToLinear(colour.b));
  // Rows of the matrices; glm is column-major, so they are transposed.
  glm::mat3 m(1);
  switch (vision) {
    case Vision::Protanopia:
      // Each row of these matrices adds up to 1 within rounding, so greys look the same to every
      // vision. Left untransposed, the columns would take that role and a grey would come out
      // tinted.
      m = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                   0.099216f, -0.003882f, -0.048116f, 1.051998f));
      break;
    case Vision::Deuteranopia:
      m = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                   0.047413f, -0.011820f, 0.042940f, 0.968881f));
      break;
    case Vision::Tritanopia:
      m = glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                                   0.147602f, 0.004733f, 0.691367f, 0.303900f));
      break;
    case Vision::Typical:
      break;
  }
  // Negative factors and factors above 1 can leave the range: for protanopia pure blue gives a red
  // of -0.205, pure green one of 1.053.
  return glm::clamp(m * rgb, glm::vec3(0), glm::vec3(1));
}

// The contrast ratio of two colours as a viewer with `vision` sees them (1 to 21).
float Contrast(glm::ivec3 a, glm::ivec3 b, Vision vision) {
  const glm::vec3 weights(0.2126f, 0.7152f, 0.0722f);
  const float la = glm::dot(Seen(a, vision), weights);
  const float lb = glm::dot(Seen(b, vision), weights);
  // The lighter colour goes on top, so the order of `a` and `b` does not matter. The 0.05 keeps
  // black from dividing by zero: white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The pixel inside `rect` that stands out most from `ground`, as a typical viewer sees it: the
// mark drawn on a disc.
glm::ivec3 MarkOn(const Picture& picture, const Rect& rect, glm::ivec3 ground) {
  glm::ivec3 mark = ground;
  // Starting from the ground itself at ratio 1 means that a plain disc with no mark returns the
  // ground, which then fails the caller's contrast check.
  float best = 1;
  for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.Max().y); ++y) {
    for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.Max().x); ++x) {
      const glm::ivec3 c = picture.At(x, y);
      const float contrast = Contrast(c, ground, Vision::Typical);
      if (contrast > best) {
        best = contrast;
        mark = c;
      }
    }
  }
  return mark;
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
      // The data directory belongs to the fixture, so a choice saved by one test does not reach
      // another, while a second Open in the same test does find it.
      game.emplace(GameApp::Options{ContentLoader::BuiltIn().content, dir.Path(), 1, false},
                   options);
      testing::KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error.what();
    }
    // The mode is chosen before the game starts, so the first frames already run in it.
    game->ChoosePlayMode(mode);
    game->Start();
    game->RunFrames(5);
  }

  Picture Shoot(const std::string& name) {
    const std::string path = (dir.Path() / name).string();
    std::optional<platform::ScreenshotResult> result;
    // The callback writes into a local variable, so the result has to arrive during the single
    // frame run below. If it does not, the check reports "no result".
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
    // ASSERT_TRUE leaves this helper alone, not the test that called it; the path in the message
    // tells which click failed.
    ASSERT_TRUE(Get<platform::Button>(path).Click()) << path;
    game->RunFrames(2);
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(Get<platform::Toggle>(path).Click()) << path;
    game->RunFrames(2);
  }
  void OpenThePage() {
    // Starts from the main menu. CloseThePage takes the same two steps back in reverse, which
    // leaves the main menu ready for the next click.
    Click("UI/MainMenu/Options");
    Click("UI/OptionsMenu/AccessibilityLink");
  }
  void CloseThePage() {
    Click("UI/OptionsMenu/Accessibility/Back");
    Click("UI/OptionsMenu/Back");
  }
  platform::Variable<std::string>& State() {
    // Writing this variable begins or ends a level without a ball being thrown.
    return game->GetEngine().Assets().Get<platform::Variable<std::string>>("gameState");
  }

  // Declared before `game`, so it is destroyed after it: the game is gone before its data
  // directory is.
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
  // The window is 540 wide, so 270 is its middle; the bar's right edge must lie left of it, not
  // just its centre.
  EXPECT_LT(bar.Max().x, 540 / 2) << "the bar on the left";
  const auto frame = picture.Where(IsBarFrame);
  size_t left = 0;
  for (const glm::ivec2 p : frame) {
    // Half a pixel is added to test the pixel's centre, not its corner.
    if (bar.Contains(glm::vec2(p) + 0.5f)) ++left;
  }
  // The bar's rectangle being on the left does not prove that it is drawn there; several hundred
  // near-white pixels inside it do.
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
    // The second window uses the same data directory, where 150 is already saved, so its tap lands
    // on the size in use, which stays chosen.
    game.reset();
    Open(size);
    // GTEST_SKIP inside Open returns from Open alone, so the loop has to stop here when no game
    // was made.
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
    // The end panel comes about a second after the level ends, so the picture waits for it.
    game->RunFrames(90);
    Shoot("text_150_level_complete_" + name + ".png");
  }
}

TEST_F(AccessibilityScreenshotTest, ColourSafeSignalsKeepTheirKeyPairsApartForEveryVision) {
  Open({540, 960});
  OpenThePage();
  Tap("UI/OptionsMenu/Accessibility/ColourSafe/Toggle");
  CloseThePage();
  // Two levels of the court passed, the third just lost, one basket of it scored: the zone row
  // shows passed and failed levels, the basket row a lit icon and unlit ones.
  auto& assets = game->GetEngine().Assets();
  // Levels count from 1 and icons from 0: with level 3 in play, icons 0 and 1 are passed, and icon
  // 2 turns failed at the game over.
  assets.Get<platform::Variable<int32_t>>("currentZoneLevel").SetValue(3);
  State().SetValue(GameState::GameStarted);
  assets.Get<platform::Variable<int32_t>>("scoredShootCountInCurrentLevel").SetValue(1);
  State().SetValue(GameState::GameOver);
  game->RunFrames(45);  // the failed icon's punch is over; the panel comes after a second
  const Picture picture = Shoot("colour_safe_rows.png");

  const auto& zone = Get<ZoneProgress>("UI/MainMenu/Zone/Levels");
  // The states are checked before the pixels, so a row in the wrong state is not reported as a
  // colour problem.
  ASSERT_EQ(zone.StateOf(0), ZoneProgress::LevelState::Passed);
  ASSERT_EQ(zone.StateOf(2), ZoneProgress::LevelState::Failed);
  // A disc's colour beside its mark, and the mark on it.
  auto disc = [&](size_t icon) {
    const Rect rect =
        zone.LevelIcons()[icon]->Owner().GetComponent<platform::RectTransform>()->ScreenRect();
    // The ground is read near the disc's left rim, outside the square searched for the mark. For
    // an icon from x 80 to 120 it is read at 84.8, and the mark is sought from 90 to 110.
    const glm::ivec3 ground = picture.At(rect.Center() - glm::vec2(rect.Width() * 0.38f, 0));
    const Rect inner{rect.min + rect.size * 0.25f, rect.size * 0.5f};
    return std::pair{ground, MarkOn(picture, inner, ground)};
  };
  const auto [passed, tick] = disc(0);
  const auto [failed, cross] = disc(2);
  const auto& baskets = Get<LevelProgress>("UI/MainMenu/Baskets");
  ASSERT_TRUE(baskets.IsLit(0));
  ASSERT_FALSE(baskets.IsLit(1));
  auto iconColour = [&](size_t icon) {
    const Rect rect =
        baskets.ShootIcons()[icon]->Owner().GetComponent<platform::RectTransform>()->ScreenRect();
    // Between the centre and the edge: the ball's orange, or the empty icon's inside.
    return picture.At(rect.Center() + glm::vec2(rect.Width() * 0.2f, rect.Height() * 0.2f));
  };
  const glm::ivec3 lit = iconColour(0);
  const glm::ivec3 unlit = iconColour(1);

  const struct {
    const char* pair;
    glm::ivec3 a;
    glm::ivec3 b;
  } pairs[] = {
      {"a passed level and a failed one", passed, failed},
      {"the tick and its disc", tick, passed},
      {"the cross and its disc", cross, failed},
      {"a scored basket and one to score", lit, unlit},
  };
  for (const Vision vision : kVisions) {
    for (const auto& pair : pairs) {
      // Four pairs for four visions make sixteen checks. Luminances of 0.5 and 0.1 give 0.55 /
      // 0.15, about 3.7, and pass; 0.3 and 0.1 give about 2.3 and fail.
      EXPECT_GE(Contrast(pair.a, pair.b, vision), 3.0f)
          << pair.pair << " for " << Name(vision) << ": (" << pair.a.r << ", " << pair.a.g << ", "
          << pair.a.b << ") and (" << pair.b.r << ", " << pair.b.g << ", " << pair.b.b << ")";
    }
  }
}

TEST_F(AccessibilityScreenshotTest, TheLevelEndPanelsTellTheAssistInPlay) {
  Open({540, 960}, "tap");
  OpenThePage();
  // The slower sweep is the assist of tap mode, which is why the game was opened in that mode.
  Tap("UI/OptionsMenu/Accessibility/SlowSweep/Toggle");
  CloseThePage();
  State().SetValue(GameState::GameStarted);
  State().SetValue(GameState::GameComplete);
  game->RunFrames(90);
  // The note lies under the panel, so being active in the hierarchy also proves that the panel has
  // come.
  ASSERT_TRUE(At("UI/GameCompleteMenu/AssistNote").ActiveInHierarchy());
  Shoot("assist_level_complete.png");
}

}  // namespace
}  // namespace hoopcraft
