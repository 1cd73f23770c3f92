/*
 * Plays three positions of the tap mode and checks each from two sides: colours counted in a
 * screenshot, and world points projected to pixels by the game's camera. SetUp builds and starts
 * the game, or skips the test where no graphics context exists, and subscribes a basket counter.
 * The test then alternates a picture with a timed tap, and each basket has to bring the shooter to
 * the next position. Every helper that runs frames moves the game on, so points are projected
 * straight after the picture they are compared with.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/tap_shot_advisor.h"
#include "core/constants/game_state.h"
#include "platform/app/window.h"
#include "platform/input/pointer.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/ui/rect_transform.h"
#include "scenes/content_loader.h"
#include "shooting/shooter_v3.h"
#include "support/graphics_drivers.h"
#include "support/object_at.h"
#include "support/screenshot_picture.h"
#include "support/temp_dir.h"

namespace hoopcraft {
namespace {

using Constants::GameState;
using platform::Rect;
using testing::Picture;

// Green must be over 110 here and under 110 in IsRimOrange, so no pixel counts as both marker and
// ring.
bool IsMarkerOrange(glm::ivec3 c) {
  return c.r > 230 && c.g > 110 && c.g < 160 && c.b < 60;
}

// The ring (e2551b on the first court), lit or in shade.
bool IsRimOrange(glm::ivec3 c) {
  // The ratio of red to green holds the hue as the ring darkens. e2551b is (226, 85, 27); at 70%
  // light it is about (158, 59, 18) and still passes, since 158 > 118.
  return c.r > 150 && c.g > 40 && c.g < 110 && c.b < 60 && c.r > 2 * c.g;
}

// The tap mode on SDL's offscreen video driver, in a 540×960 window: what the player sees of
// the meter, the ball and the hoop as the shooter moves from position to position.
class TapScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GraphicsOptions options;
    options.window.videoDriver = "offscreen";
    options.window.size = glm::ivec2(540, 960);
    // What is looked at here needs no glow, nor the game's own pace between throws.
    options.lowGraphics = true;
    Content content = ContentLoader::BuiltIn().content;
    content.startingValues["waitBeforeMovingToTheNextPosition"] = 1.5f;
    content.startingValues["waitBeforeSpawningNextObject"] = 1.5f;
    content.startingValues["cameraAnimationDuration"] = 0.3f;
    content.startingValues["shootingSensitivity"] = 4.0f;
    try {
      // A skip in SetUp keeps the test body from running, so the helpers use `game` without
      // checking that it holds a value.
      game.emplace(GameApp::Options{content, dir.Path(), 1, false}, options);
      testing::KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error.what();
    }
    game->ChoosePlayMode("tap");
    game->Start();
    game->RunFrames(5);
    _scored = game->GetEngine()
                  .Assets()
                  .Get<platform::EventChannel<platform::GameObject*>>("onScoredTheShot")
                  .Observe([this](platform::GameObject*) { ++baskets; });
  }

  // Runs one frame, in which the requested picture has to be taken and the callback called. A
  // missing or failed result is reported with EXPECT, because ASSERT cannot be used in a function
  // that returns a value.
  Picture Shoot(const std::string& name) {
    const std::string path = (dir.Path() / name).string();
    std::optional<platform::ScreenshotResult> result;
    game->GetGraphics().scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    game->RunFrames(1);
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return testing::ReadScreenshot(path, name);
  }

  // Waits for the sweep to come to 50 and taps then, as the console's aim says.
  void TapOnTheLine() {
    const TapShotAdvisor advisor(game->GetEngine());
    std::optional<AimAdvice> aim;
    // The assignment in the condition keeps the first advice that is given; after 600 frames
    // without one, the advisor's own reason is printed.
    for (int i = 0; i < 600 && !(aim = advisor.Aim()); ++i) game->RunFrames(1);
    ASSERT_TRUE(aim.has_value()) << advisor.WhyNoAim();
    game->RunFrames(std::get<AimAdvice::Tap>(aim->input).frames);
    auto& pointer = *game->GetEngine().Service<platform::Pointer>();
    // Press and release get a frame each, so the game sees the pointer down before it sees it go
    // up.
    pointer.ScriptPress(pointer.FromViewport({0.5f, 0.4f}));
    game->RunFrames(1);
    pointer.ScriptRelease();
    game->RunFrames(1);
  }

  // Where the game's main camera puts a world point, in pixels of the window.
  glm::vec2 OnScreen(const glm::vec3& world) {
    return glm::vec2(platform::Camera::Main(game->GetEngine())->WorldToScreenPoint(world));
  }

  // Members are destroyed in reverse order: the subscription ends before the counter and the game
  // go, and the folder outlives the game that was given its path.
  testing::TempDir dir;
  std::optional<GameApp> game;
  int baskets = 0;

 private:
  platform::Subscription _scored;
};

TEST_F(TapScreenshotTest, TheMarkerSweepsOverTheMeterAndTheCameraFollowsTheShooterRound) {
  const Picture waiting = Shoot("tap_waiting.png");
  const ShooterV3* shooter = ShooterV3::Active(game->GetEngine());
  ASSERT_NE(shooter, nullptr);
  const Rect meter =
      testing::ComponentAt<platform::RectTransform>(game->GetEngine(), "HUD/PowerMeter")
          .ScreenRect();
  const auto marker = waiting.Where(IsMarkerOrange);
  ASSERT_GT(marker.size(), 300u) << "the marker's knob";
  // Starts far to the right, so the check below also fails when no marker pixel lies inside the
  // meter.
  float left = 1e9f;
  for (const glm::ivec2 p : marker) {
    if (meter.Contains(glm::vec2(p))) left = std::min(left, static_cast<float>(p.x));
  }
  EXPECT_LT(left, meter.Center().x) << "the sweep starts low, on the left";

  // The ball waits in view, under the hoop; both are on screen at every position.
  for (int position = 0; position < 3; ++position) {
    SCOPED_TRACE("position " + std::to_string(position));
    ASSERT_EQ(shooter->ShootingPositionIndex(), position);
    const Picture picture = Shoot("tap_position_" + std::to_string(position) + ".png");
    const glm::vec2 ball = OnScreen(shooter->ShootingPosition());
    const glm::vec2 ring = OnScreen(shooter->TargetPoint());
    // Screen y grows downwards, so the lower ball has the larger value. In the 540×960 window the
    // ball must be below y = 432 and the ring below y = 192.
    EXPECT_GT(ball.y, ring.y + 200) << "the ball low, the hoop high";
    EXPECT_GT(ball.y, 960 * 0.45f);
    EXPECT_LT(ball.y, meter.min.y - 40) << "clear of the meter";
    EXPECT_GT(ring.y, 960 * 0.2f) << "clear of the buttons";
    EXPECT_NEAR(ring.x, 270, 100) << "the camera looks at the hoop";
    // A square of 80 pixels centred on the projected ring: for a ring at (270, 300) it runs from
    // (230, 260) to (310, 340).
    const Rect around{ring - glm::vec2(40), glm::vec2(80)};
    size_t rim = 0;
    for (const glm::ivec2 p : picture.Where(IsRimOrange)) rim += around.Contains(glm::vec2(p));
    EXPECT_GT(rim, 40u) << "the ring is drawn where it stands";
    // Read before the tap, as TapOnTheLine runs frames itself.
    const int before = baskets;
    TapOnTheLine();
    const auto& state =
        game->GetEngine().Assets().Get<platform::Variable<std::string>>("gameState");
    // The basket alone is not enough: the next pass needs a shooter that takes taps again, and the
    // last one may end in GameComplete instead. A miss uses up the 360 frames and fails below.
    for (int i = 0; i < 360 && !(baskets > before && (shooter->TakesTaps() ||
                                                      state.Value() == GameState::GameComplete));
         ++i) {
      game->RunFrames(1);
    }
    ASSERT_EQ(baskets, before + 1) << "a tap on the line scores";
  }
}

}  // namespace
}  // namespace hoopcraft
