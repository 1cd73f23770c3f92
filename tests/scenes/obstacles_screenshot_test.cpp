#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "core/constants/game_state.h"
#include "platform/app/graphics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "scenes/content_loader.h"
#include "shooting/shooter.h"
#include "support/game_world.h"
#include "support/install_offscreen_graphics.h"
#include "support/screenshot_picture.h"
#include "support/temp_dir.h"

namespace hoopcraft::testing {
namespace {

using platform::GameObject;

// The second court's obstacles as the game draws them, through OpenGL on the offscreen driver.
class ObstaclesScreenshotTest : public ::testing::Test {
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
    world->Store().SaveInt("CurrentZone", 2);
    world->LoadAndStart();
    world->runner.RunSeconds(2.2);  // the hoop's turn as the court opens
    world->State().SetValue(Constants::GameState::GameStarted);
    world->runner.Step(2);
  }

  Picture Shoot(const std::string& name) {
    // A folder of its own: other runs of the suite on this machine write the same names.
    const std::string path = (shots.Path() / name).string();
    std::optional<platform::ScreenshotResult> result;
    graphics.scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    world->runner.Step();
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return ReadScreenshot(path, name);
  }

  glm::vec2 ScreenOf(const glm::vec3& point) {
    return glm::vec2(platform::Camera::Main(world->engine)->WorldToScreenPoint(point));
  }
  GameObject& Find(const std::string& path) { return *world->Zone(2)->FindChild(path); }

  TempDir shots;
  Content content;
  std::unique_ptr<GameWorld> world;
  platform::Graphics graphics;
};

// Near a colour, allowing for light and shade.
bool Like(glm::ivec3 pixel, const glm::vec3& color, int tolerance) {
  const glm::ivec3 expected(color * 255.0f);
  return std::abs(pixel.r - expected.r) + std::abs(pixel.g - expected.g) +
             std::abs(pixel.b - expected.b) <
         tolerance;
}

TEST_F(ObstaclesScreenshotTest, TheDefenderLeapsInTheLineOfTheBallInHisCourtsJersey) {
  const Content::Defender& look = *content.courts[1].defender;
  auto* defender = Find("Defender").GetComponent<HumanBlocker>();
  const glm::vec3 waiting = defender->WaitingPosition();
  const glm::vec2 waitingSpot = ScreenOf(waiting + glm::vec3(0, 1.25f, 0));
  const glm::ivec3 before = Shoot("defender-waiting.png").At(waitingSpot);
  EXPECT_TRUE(Like(before, look.jersey, 150)) << "his jersey where he waits";

  defender->SetActionSettings(1, 0);
  defender->StartBlocking();
  world->runner.RunSeconds(0.55);  // at the blocking point, at the top of his leap
  const glm::vec3 leaping = Find("Defender/Figure").GetTransform().Position();
  EXPECT_GT(leaping.y, 0.8f);
  const Picture picture = Shoot("defender-leaping.png");
  EXPECT_TRUE(Like(picture.At(ScreenOf(leaping + glm::vec3(0, 1.25f, 0))), look.jersey, 150))
      << "his jersey up in the air";
  const glm::ivec3 after = picture.At(waitingSpot);
  EXPECT_GT(
      std::abs(after.r - before.r) + std::abs(after.g - before.g) + std::abs(after.b - before.b),
      60)
      << "he has left his waiting place";
  // On the ground, on the line from the waiting ball to the hoop, short of his offset from the
  // ball by as much as the hoop is higher than him.
  const glm::vec3 from =
      Shooter::Active(world->engine)->LastPlacedBall()->GetTransform().Position();
  const glm::vec2 ballOnGround(from.x, from.z);
  const glm::vec2 toHoop =
      glm::vec2(content.courts[1].hoop.position.x, content.courts[1].hoop.position.z) -
      ballOnGround;
  const glm::vec2 offset = glm::vec2(leaping.x, leaping.z) - ballOnGround;
  EXPECT_LE(glm::length(offset), defender->offsetFromShooter + 0.01f);
  EXPECT_GT(glm::length(offset), defender->offsetFromShooter / 2);
  EXPECT_NEAR(glm::dot(glm::normalize(offset), glm::normalize(toHoop)), 1.0f, 1e-3f);
}

TEST_F(ObstaclesScreenshotTest, TheTurnedHoopShowsTheBackOfItsBoardInFrontOfTheRing) {
  const Content::Court& court = content.courts[1];
  // The ring and the square on the board's face are in the rim's colour; the back is plain.
  auto rimPixelsOnTheBoard = [&](const Picture& picture) {
    const glm::vec2 corner = ScreenOf(court.hoop.position + glm::vec3(-0.9f, 0.9f, 0));
    const glm::vec2 other = ScreenOf(court.hoop.position + glm::vec3(0.9f, -0.15f, 0));
    int count = 0;
    for (int y = static_cast<int>(corner.y); y < static_cast<int>(other.y); ++y) {
      for (int x = static_cast<int>(corner.x); x < static_cast<int>(other.x); ++x) {
        count += Like(picture.At(x, y), court.look.rim, 90) ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(rimPixelsOnTheBoard(Shoot("hoop-resting.png")), 100) << "the ring and its square";
  auto* hoop = Find("Turntable").GetComponent<HoopBlocker>();
  hoop->SetActionSettings(1, 1);
  hoop->StartBlocking();
  world->runner.RunSeconds(0.55);  // between the half turns
  const Picture turned = Shoot("hoop-turned.png");
  EXPECT_LT(rimPixelsOnTheBoard(turned), 10) << "the back of the board hides them";
  EXPECT_TRUE(Like(turned.At(ScreenOf(court.hoop.position)), court.look.pole, 90))
      << "the stand's pole stands in front now";
  world->runner.RunSeconds(0.6);
  EXPECT_GT(rimPixelsOnTheBoard(Shoot("hoop-back.png")), 100) << "and back it comes";
}

}  // namespace
}  // namespace hoopcraft::testing
