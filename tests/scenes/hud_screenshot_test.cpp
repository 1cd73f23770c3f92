/*
 * Draws the HUD over a plain floor and reads single pixels to see that the bar, its marker and the
 * hint really appear. SetUp builds a small scene by hand in place of the full game, ShowPlay
 * brings the HUD into the state of a swipe in progress, and Shoot draws a frame and loads it as a
 * picture. The expected places come from the layout's own rectangles, so the same checks hold in a
 * portrait and in a landscape window.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/constants/game_state.h"
#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/render/camera.h"
#include "platform/render/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/hud_builder.h"
#include "support/install_offscreen_graphics.h"
#include "support/screenshot_picture.h"

namespace hoopcraft::testing {
namespace {

using platform::GameObject;
using platform::Rect;

// The floor's base colour 0xb5733c is (181, 115, 60). Its green and blue fit these ranges, and
// only the limit on red keeps it from passing as the bar's fill.
bool IsOrange(glm::ivec3 c) {
  return c.r > 220 && c.g > 100 && c.g < 170 && c.b < 80;
}
// The bounds are strict, so the half-blended edges of letters and lines do not count as white.
bool IsWhite(glm::ivec3 c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}

// The HUD over a plain court, drawn through OpenGL on the offscreen video driver.
class HudScreenshotTest : public ::testing::Test {
 protected:
  // Without a graphics driver the skip leaves here before anything is built. Otherwise the HUD
  // comes last, on an engine that already has its graphics, tweens, catalogue and court.
  void SetUp() override {
    engine.Log().SetStderrEnabled(false);
    if (const auto unavailable = InstallOffscreenGraphics(engine, {540, 960}, graphics)) {
      GTEST_SKIP() << *unavailable;
    }
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    Catalogue::Create(engine);
    BuildCourt();
    HudBuilder::Build(engine);
    runner.Step();
  }

  void BuildCourt() {
    GameObject& camera = engine.CreateObject("Camera");
    camera.SetTag(platform::Camera::kMainTag);
    camera.AddComponent<platform::Camera>();
    camera.GetTransform().SetPosition({0, 1.7f, -4});
    // The view drops 0.5 units over a distance of 8, so the camera looks slightly down on the
    // floor.
    camera.GetTransform().LookAt({0, 1.2f, 4});
    GameObject& floor = engine.CreateObject("Floor");
    floor.AddComponent<platform::MeshRenderer>(platform::ProceduralMesh::Plane({20, 30}),
                                               platform::ColorFromHex(0xb5733c));
  }

  // A ball waits: the bar is up, the marker at `required`, filled to `fill` (as a swipe in
  // progress leaves it), and a game has just started, so the hint shows.
  void ShowPlay(float required, float fill) {
    engine.Assets().Get<platform::Variable<float>>("requiredShootingPercentage").SetValue(required);
    engine.Assets().Get<platform::EventChannel<GameObject*>>("onBallCreated").Raise(nullptr);
    engine.Assets()
        .Get<platform::Variable<std::string>>("gameState")
        .SetValue(Constants::GameState::GameStarted);
    runner.Step(15);
    // Set straight on the image and after the 15 frames, so that just the frames drawn for the
    // pictures come between this value and the check.
    Part("HUD/PowerBar/body").GetComponent<platform::Image>()->SetFillAmount(fill);
  }

  // For paths known to exist: the result of Find is used without a null check.
  GameObject& Part(const std::string& path) { return *engine.Find(path); }
  Rect ScreenRectOf(const std::string& path) {
    return Part(path).GetComponent<platform::RectTransform>()->ScreenRect();
  }

  // Step draws the frame and hands over the result while the local variable that the callback
  // writes to is still alive.
  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::optional<platform::ScreenshotResult> result;
    graphics.scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    runner.Step();
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return ReadScreenshot(path, name);
  }

  platform::Engine engine;
  // Bound to the engine above, which must therefore be declared first.
  platform::Runner runner{engine};
  platform::Graphics graphics;
};

TEST_F(HudScreenshotTest, TheBarShowsItsFillAndMarkerAndTheHintItsWords) {
  ShowPlay(64, 0.45f);
  // ShowPlay is not repeated for the second size, so the bar and the hint have to keep their state
  // through the resize.
  for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
    graphics.window->Resize(size);
    const Picture picture =
        Shoot("hud_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
    // Fatal, because positions taken from the layout would point at the wrong pixels in a picture
    // of another size.
    ASSERT_EQ(picture.width, size.x);
    SCOPED_TRACE(std::to_string(size.x) + "×" + std::to_string(size.y));

    // The fill: orange in the lower part of the body, none above its level.
    const Rect body = ScreenRectOf("HUD/PowerBar/body");
    const float x = body.Center().x;
    // Screen y grows downwards, so heights are taken off the bottom edge. With the bottom at 800
    // and a height of 300, a fill of 0.45 ends at 665; the samples at 740 and 620 lie safely below
    // and above that level.
    EXPECT_TRUE(IsOrange(picture.At({x, body.Max().y - body.Height() * 0.2f})));
    EXPECT_FALSE(IsOrange(picture.At({x, body.Max().y - body.Height() * 0.6f})));
    EXPECT_GT(body.Max().x, size.x * 0.85f) << "at the right side of the screen";

    // The marker: a white line across the bar at 64 % of the body's height.
    const Rect line = ScreenRectOf("HUD/PowerBar/limit/line");
    // Uses the marker's travel of the height less one: for a body 301 pixels high, 64 % is 192
    // pixels above the bottom. Two pixels of rounding are allowed.
    EXPECT_NEAR(line.Center().y, body.Max().y - (body.Height() - 1) * 0.64f, 2);
    EXPECT_TRUE(IsWhite(picture.At(line.Center())));

    // The hint's words: white ink inside the pill.
    const Rect pill = ScreenRectOf("HUD/OnBoard/pill");
    int white = 0;
    for (float py = pill.min.y; py < pill.Max().y; py += 1) {
      for (float px = pill.min.x; px < pill.Max().x; px += 1) {
        white += IsWhite(picture.At({px, py})) ? 1 : 0;
      }
    }
    // At least 4 % of the pill must be white: a pill of 200 by 50 pixels needs more than 400 such
    // pixels.
    EXPECT_GT(white, pill.size.x * pill.size.y * 0.04f) << "\"swipe up to shoot\" is drawn";
    EXPECT_TRUE(IsWhite(picture.At(ScreenRectOf("HUD/OnBoard/glow/hand").Center()))) << "the arrow";
  }
}

}  // namespace
}  // namespace hoopcraft::testing
