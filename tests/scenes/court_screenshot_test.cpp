/*
 * Draws each built-in court into a picture and compares a few pixels with the colours of that
 * court's look. The fixture puts offscreen graphics and physics into a game world before it loads
 * the scene. The test then goes from court to court in that one world, takes a screenshot on each,
 * and finds most of the pixels to read by projecting world points through the main camera. Without
 * offscreen graphics the test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "platform/app/graphics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "scenes/content_loader.h"
#include "shooting/ball.h"
#include "shooting/shooter.h"
#include "support/game_world.h"
#include "support/install_offscreen_graphics.h"
#include "support/screenshot_picture.h"

namespace hoopcraft::testing {
namespace {

using platform::GameObject;

// Each built-in court as the game draws it, through OpenGL on the offscreen video driver.
class CourtScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ContentLoader::Result loaded = ContentLoader::BuiltIn();
    ASSERT_TRUE(loaded.Ok());
    content = loaded.content;
    world = std::make_unique<GameWorld>(content);
    if (const auto unavailable = InstallOffscreenGraphics(world->engine, {540, 960}, graphics)) {
      GTEST_SKIP() << *unavailable;
    }
    platform::PhysicsWorld::Install(world->engine);
    world->LoadAndStart();
  }

  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::optional<platform::ScreenshotResult> result;
    // The callback writes to a local, so the request has to be answered within the single step
    // below. If it isn't, result stays empty and the check reports "no result".
    graphics.scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    world->runner.Step();
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return ReadScreenshot(path, name);
  }

  glm::vec2 ScreenOf(const glm::vec3& point) {
    const platform::Camera* camera = platform::Camera::Main(world->engine);
    return glm::vec2(camera->WorldToScreenPoint(point));
  }

  Content content;
  std::unique_ptr<GameWorld> world;
  platform::Graphics graphics;
};

// Near a colour of the court's look, allowing for light and shade.
bool Like(glm::ivec3 pixel, const glm::vec3& color, int tolerance = 70) {
  const glm::ivec3 expected(color * 255.0f);
  // The tolerance is for the three channel differences together: 30, 20 and 10 add up to 60 and
  // pass at 70, while 30, 30 and 10 reach 70 and fail.
  return std::abs(pixel.r - expected.r) + std::abs(pixel.g - expected.g) +
             std::abs(pixel.b - expected.b) <
         tolerance;
}

TEST_F(CourtScreenshotTest, TheBallTheBoardTheFloorAndTheSkyShowInTheCourtsColours) {
  for (size_t z = 1; z <= content.courts.size(); ++z) {
    const Content::Court& court = content.courts[z - 1];
    SCOPED_TRACE(court.name);
    if (z > 1) {
      // Courts are numbered from 1 but stored from 0, so court 2 is courts[1]. The first court is
      // already open after loading and needs no switch.
      world->Int("currentZone").SetValue(static_cast<int32_t>(z));
      world->Raise("onRestartLevelButtonClicked");
      // A court with a turning hoop turns it once as it opens.
      world->runner.RunSeconds(2.2);
    }
    world->State().SetValue(Constants::GameState::GameStarted);
    world->runner.Step(2);
    Shooter* shooter = Shooter::Active(world->engine);
    ASSERT_NE(shooter, nullptr);
    int balls = 0;
    for (const auto& root : world->engine.Roots()) {
      // A court's template ball is a child of the court, so counting roots takes in only balls put
      // into play.
      balls += root->GetComponent<Ball>() != nullptr && root->ActiveInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(balls, 1) << "the last court's ball went with it";
    const Picture picture = Shoot("court" + std::to_string(z) + ".png");
    // ScreenOf answers in pixels of the 540 wide screen, so the picture must have the same width
    // for those points to fit it.
    ASSERT_EQ(picture.width, 540);

    const glm::vec3 ball = shooter->LastPlacedBall()->GetTransform().Position();
    EXPECT_TRUE(Like(picture.At(ScreenOf(ball)), court.look.ball, 120)) << "the ball";
    const glm::vec3 board = world->Zone(static_cast<int>(z))
                                ->FindChild("Turntable/Hoop/Model/Backboard")
                                ->GetTransform()
                                .Position();
    EXPECT_TRUE(
        Like(picture.At(ScreenOf(board + glm::vec3(0.5f, 0.3f, 0))), court.look.backboard, 120))
        << "the board";
    EXPECT_TRUE(Like(picture.At({10, 10}), court.look.sky, 40)) << "the sky";
    EXPECT_TRUE(Like(picture.At(ScreenOf({4.5f, 0, 1.0f})), court.look.ground, 120)) << "the floor";
  }
}

}  // namespace
}  // namespace hoopcraft::testing
