/*
 * Judges the court's effects by the pixels they change in real rendered frames. A test takes a
 * picture, sets an effect off through an event channel, the game state, the rain's particle system
 * or a scripted finger, steps the runner a fixed number of frames and takes a second picture. The
 * two are then compared pixel by pixel, with world points projected to the screen where an effect
 * has a known place. Frame counts matter, since an effect is caught at one moment of its life and
 * the act of taking a picture advances the world as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/game_state.h"
#include "platform/app/graphics.h"
#include "platform/input/pointer.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/tween/tween_service.h"
#include "scenes/content_loader.h"
#include "scenes/effects_builder.h"
#include "shooting/camera_controller.h"
#include "support/game_world.h"
#include "support/install_offscreen_graphics.h"
#include "support/screenshot_picture.h"

namespace hoopcraft::testing {
namespace {

using platform::GameObject;

// Adds up the absolute differences of the three channels. (10, 20, 30) against (40, 20, 10) gives
// 30 + 0 + 20 = 50, which the default threshold of 60 in Changed still treats as unchanged.
int Difference(glm::ivec3 a, glm::ivec3 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The first court with its effects, drawn through OpenGL on the offscreen video driver. Each
// test compares a frame with an effect playing against the bare court a moment before.
class EffectsScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ContentLoader::Result loaded = ContentLoader::BuiltIn();
    ASSERT_TRUE(loaded.Ok());
    content = loaded.content;
    world = std::make_unique<GameWorld>(content);
    // GTEST_SKIP returns from SetUp at once, and GoogleTest then leaves the test body out, so a
    // machine that cannot draw offscreen reports a skip with the reason instead of a failure.
    if (const auto unavailable = InstallOffscreenGraphics(world->engine, {540, 960}, graphics)) {
      GTEST_SKIP() << *unavailable;
    }
    platform::PhysicsWorld::Install(world->engine);
    world->engine.SetService(std::make_unique<platform::TweenService>(world->engine));
    // The effects join the scene description before LoadAndStart builds it. Rain() looks its
    // object up by path in the running engine, so it can be called only after that.
    EffectsBuilder::AddTo(world->scene);
    world->LoadAndStart();
    // The rain's draw is its own test's business: these frames start dry.
    Rain().Stop(true, true);
    world->runner.Step(2);
  }

  // The request is only noted here; the Step below draws the frame and delivers the result. That
  // has to happen before this method returns, because the callback writes to a local variable. If
  // it does not run, `result` stays empty and the message reads "no result". Each call also moves
  // the game on by one frame.
  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::optional<platform::ScreenshotResult> result;
    graphics.scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    world->runner.Step();
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return ReadScreenshot(path, name);
  }

  // Drops the depth and keeps x and y, which the tests use directly as pixel coordinates in a
  // Picture.
  glm::vec2 ScreenOf(const glm::vec3& point) {
    const platform::Camera* camera = platform::Camera::Main(world->engine);
    return glm::vec2(camera->WorldToScreenPoint(point));
  }
  GameObject& Court() { return *world->Zone(1); }
  // Reads the hoop object and not its Model child, so the position can still be asked for after
  // the bomb has switched the model off.
  glm::vec3 Ring() { return Court().FindChild("Turntable/Hoop")->GetTransform().Position(); }
  platform::ParticleSystem& Rain() {
    return *world->engine.Find("Effects/Rain")->GetComponent<platform::ParticleSystem>();
  }
  // Holds the camera still, so that the pictures before and after line up.
  void HoldCameraStill() {
    Court().FindChild("Camera")->GetComponent<CameraController>()->shake = glm::vec3(0);
  }

  // Pixels that changed by more than `threshold` between the pictures, within `within`
  // (screen pixels, min and max corners) and outside it.
  struct Changes {
    int inside = 0;
    int outside = 0;
  };
  // Needs two pictures of the same size, as `before` is read at the coordinates of `after`. The
  // box may reach past the picture's edges, because only real pixels are visited. Its borders
  // count as inside: a box from 220 to 320 covers 101 columns.
  static Changes Changed(const Picture& before, const Picture& after, glm::vec2 low, glm::vec2 high,
                         int threshold = 60) {
    Changes changes;
    for (int y = 0; y < after.height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        // A difference equal to the threshold does not count as a change.
        if (Difference(before.At(x, y), after.At(x, y)) <= threshold) continue;
        const bool in = x >= low.x && x <= high.x && y >= low.y && y <= high.y;
        (in ? changes.inside : changes.outside)++;
      }
    }
    return changes;
  }

  Content content;
  std::unique_ptr<GameWorld> world;
  // Members are destroyed in reverse order, so the graphics go before the world whose engine they
  // were installed on.
  platform::Graphics graphics;
};

TEST_F(EffectsScreenshotTest, ABasketSpreadsAGlowingRingFromTheRim) {
  const Picture before = Shoot("effects_court.png");
  world->engine.Assets()
      .Get<platform::EventChannel<GameObject*>>("onLateScoredTheShot")
      .Raise(nullptr);
  // Shoot adds a frame of its own, so the ring is pictured 13 frames after the basket.
  world->runner.Step(12);
  const Picture after = Shoot("effects_circle.png");
  // A circle about the ring's centre, about twice as wide as the rim by now.
  const glm::vec2 centre = ScreenOf(Ring());
  // Projects 1.2 world units to the side of the rim to get the box's half width in pixels, so the
  // box follows the camera's distance and the picture's size.
  const float reach = glm::length(ScreenOf(Ring() + glm::vec3(1.2f, 0, 0)) - centre);
  const Changes changes =
      Changed(before, after, centre - glm::vec2(reach), centre + glm::vec2(reach));
  EXPECT_GT(changes.inside, 150) << "the ring shows round the hoop";
  // Integer division: with 151 changed pixels inside, at most 14 may change outside.
  EXPECT_LT(changes.outside, changes.inside / 10) << "and nowhere else";
  EXPECT_LT(Difference(before.At(centre), after.At(centre)), 60) << "its middle stays clear";
}

TEST_F(EffectsScreenshotTest, ABombBlowsTheHoopApartInFireDebrisAndSmoke) {
  HoldCameraStill();
  const Picture before = Shoot("effects_court_before_bomb.png");
  world->engine.Assets().Get<platform::EventChannel<GameObject*>>("onBombExploded").Raise(nullptr);
  // BOMB_FRAMES in the environment replaces the 27 frames, which lets the explosion be pictured at
  // another moment without a rebuild. The limits below apply to whichever frame was chosen.
  world->runner.Step(std::getenv("BOMB_FRAMES") ? std::atoi(std::getenv("BOMB_FRAMES")) : 27);
  const Picture after = Shoot("effects_explosion.png");
  ASSERT_FALSE(Court().FindChild("Turntable/Hoop/Model")->ActiveSelf()) << "the hoop is gone";
  const glm::vec2 centre = ScreenOf(Ring());
  const float reach = glm::length(ScreenOf(Ring() + glm::vec3(2.5f, 0, 0)) - centre);
  const Changes changes =
      Changed(before, after, centre - glm::vec2(reach), centre + glm::vec2(reach));
  EXPECT_GT(changes.inside, 3000) << "the blast fills the hoop's corner of the view";
  EXPECT_LT(changes.outside, changes.inside / 5) << "and stays there";
}

TEST_F(EffectsScreenshotTest, ALevelWonFiresConfettiInTheCourtsColours) {
  const Picture before = Shoot("effects_court_before_win.png");
  world->State().SetValue(Constants::GameState::GameComplete);
  world->runner.Step(30);
  const Picture after = Shoot("effects_confetti.png");
  const Content::Look& look = content.courts[0].look;
  // The court's own three colours and one fixed yellow that does not depend on the court.
  const std::vector<glm::vec3> colours = {look.rim, look.paint, look.ball,
                                          glm::vec3(1.0f, 0.82f, 0.25f)};
  int confetti = 0;
  int left = 0;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const glm::ivec3 pixel = after.At(x, y);
      if (Difference(before.At(x, y), pixel) < 80) continue;
      for (const glm::vec3& colour : colours) {
        // Paper turned away from the light is darker: compare the hue, not the brightness.
        const glm::vec3 seen =
            glm::vec3(pixel) /
            std::max(1.0f, static_cast<float>(glm::max(pixel.r, glm::max(pixel.g, pixel.b))));
        // Both colours are scaled until their strongest channel is 1, so (200, 100, 50) and (100,
        // 50, 25) both become (1, 0.5, 0.25) and match the same paper. The lower bound of 1 on the
        // pixel's divisor keeps a black pixel from dividing by zero.
        const glm::vec3 wanted = colour / std::max(colour.r, std::max(colour.g, colour.b));
        // The break after a match counts a pixel once, even if it lies close to two of the
        // colours.
        if (glm::length(seen - wanted) < 0.2f) {
          ++confetti;
          left += x < after.width / 2 ? 1 : 0;
          break;
        }
      }
    }
  }
  EXPECT_GT(confetti, 1500) << "paper of the court's colours flies across the view";
  // The left half must hold between a quarter and three quarters of the paper: of 1600 pixels, 401
  // to 1199.
  EXPECT_GT(left, confetti / 4) << "from both cannons";
  EXPECT_LT(left, confetti * 3 / 4);
}

TEST_F(EffectsScreenshotTest, RainStreaksAcrossTheWholeView) {
  const Picture before = Shoot("effects_court_dry.png");
  Rain().Play();
  world->runner.Step(60);
  const Picture after = Shoot("effects_rain.png");
  // Thin streaks: many small changes in every part of the view, none of them large blots.
  const int w = after.width;
  const int h = after.height;
  for (int qy = 0; qy < 2; ++qy) {
    for (int qx = 0; qx < 2; ++qx) {
      // In a picture of 540 by 960 the right-hand quarters run from x = 270 to 270 + 269 = 539.
      // The 1 is taken off because Changed includes both borders, and neighbouring quarters would
      // otherwise share a column or row.
      const glm::vec2 low(qx * w / 2, qy * h / 2);
      const Changes changes =
          Changed(before, after, low, low + glm::vec2(w / 2 - 1, h / 2 - 1), 20);
      EXPECT_GT(changes.inside, 400) << "quarter " << qx << ", " << qy;
    }
  }
  // This box takes in the whole picture, so `inside` is the full count and `outside` stays 0. At
  // 540 by 960 the limit is 129600 pixels.
  const Changes total = Changed(before, after, {0, 0}, {w, h}, 20);
  EXPECT_LT(total.inside, w * h / 4) << "streaks, not a curtain";
}

TEST_F(EffectsScreenshotTest, TheFingerLineFollowsAHeldFingerOverEverythingInTheView) {
  const Picture before = Shoot("effects_court_before_finger.png");
  auto& pointer = *world->engine.Service<platform::Pointer>();
  // From low on the floor up across the board, a point a frame.
  const glm::vec2 from(120, 820);
  const glm::vec2 to(330, 300);
  pointer.ScriptPress(from);
  // Each frame moves the finger 5.25 pixels right and 13 up, and the last move lands exactly on
  // `to`. No release follows, so the finger is still down when the picture is taken.
  for (int i = 1; i <= 40; ++i) {
    pointer.ScriptMove(glm::mix(from, to, static_cast<float>(i) / 40));
    world->runner.Step();
  }
  const Picture after = Shoot("effects_finger_line.png");
  // The newest half of the line is the brightest: it shows over the floor and over the board.
  int lit = 0;
  for (int i = 0; i < 10; ++i) {
    // The ten samples lie from 0.55 to 0.91 of the way along the path, which leaves out both its
    // older half and the tip under the finger.
    const glm::vec2 at = glm::mix(from, to, 0.55f + 0.04f * static_cast<float>(i));
    const glm::ivec3 seen = after.At(at);
    lit +=
        seen.r + seen.g + seen.b > before.At(at).r + before.At(at).g + before.At(at).b + 60 ? 1 : 0;
  }
  // Two of the ten samples may miss.
  EXPECT_GE(lit, 8) << "the line runs under the finger's path";
  EXPECT_LT(Difference(before.At(glm::vec2(500, 100)), after.At(glm::vec2(500, 100))), 10)
      << "and nowhere else";
}

}  // namespace
}  // namespace hoopcraft::testing
