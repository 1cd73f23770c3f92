/*
 * Draws particles with the real OpenGL renderer into a small offscreen picture and reads pixels
 * back to judge shapes, draw calls and bloom. Dot() places single still particles, ScreenOf()
 * finds them on the screen through the main camera, and Shoot() renders a frame and loads it.
 * Expected places are worked out in world units and scaled to pixels. Where offscreen graphics
 * cannot be set up, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/game_object.h"
#include "support/install_offscreen_graphics.h"
#include "support/screenshot_picture.h"

namespace hoopcraft::platform {
namespace {

using testing::Picture;

// Sums the three channels: over 600 means an average above 200 a channel, under 30 an average
// below 10.
int Brightness(glm::ivec3 c) {
  return c.r + c.g + c.b;
}

// Particles through OpenGL on the offscreen video driver, seen by a camera 10 m away on a
// black background.
class ParticleRenderTest : public ::testing::Test {
 protected:
  // Skipping from SetUp keeps the test body from running. GTEST_SKIP also returns at once, so no
  // camera is made without a renderer.
  void SetUp() override {
    engine.Log().SetStderrEnabled(false);
    if (const auto unavailable = testing::InstallOffscreenGraphics(engine, {400, 400}, graphics)) {
      GTEST_SKIP() << *unavailable;
    }
    GameObject& camera = engine.CreateObject("Camera");
    // ScreenOf() asks for the main camera, which is looked up by this tag.
    camera.SetTag(Camera::kMainTag);
    camera.AddComponent<Camera>().backgroundColor = Colors::Black;
    camera.GetTransform().SetPosition({0, 0, -10});
  }

  // One particle that stays put at `at`, `size` across, shown from the next frame on.
  ParticleSystem& Dot(const std::string& name, glm::vec3 at, ParticleShape look, float size,
                      glm::vec4 color) {
    ParticleEffect effect;
    effect.shape = EmitterShape::Point;
    // No speed and a long life keep the particle in place through the few frames a test draws.
    effect.speed = 0;
    effect.lifetime = 100;
    effect.size = size;
    effect.look = look;
    effect.colors = {color};
    effect.ringWidth = 0.3f;
    // A streak is a line: a fifth as wide as it is long.
    effect.aspect = look == ParticleShape::Streak ? 0.2f : 1.0f;
    GameObject& object = engine.CreateObject(name);
    object.GetTransform().SetPosition(at);
    auto& system = object.AddComponent<ParticleSystem>(effect);
    // The system has to be awake before it emits; no frame has run yet to wake the new object.
    engine.AwakenNewObjects();
    system.Emit(1);
    return system;
  }

  glm::vec2 ScreenOf(glm::vec3 point) {
    return glm::vec2(Camera::Main(engine)->WorldToScreenPoint(point));
  }

  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name;
    // The request has to come before the step, because it is the frame drawn in that step that
    // ends up in the file.
    graphics.scene->RequestScreenshot(path, 1);
    runner.Step();
    return testing::ReadScreenshot(path, name);
  }

  Engine engine;
  Runner runner{engine};
  Graphics graphics;
};

TEST_F(ParticleRenderTest, EachShapeIsDrawnWhereItsParticleIsOneDrawAnEmitter) {
  const glm::vec4 white{1, 1, 1, 1};
  Dot("Soft", {-3, 2, 0}, ParticleShape::Soft, 2, white);
  Dot("Disc", {0, 2, 0}, ParticleShape::Disc, 2, white);
  Dot("Square", {3, 2, 0}, ParticleShape::Square, 2, white);
  Dot("Ring", {-2, -2, 0}, ParticleShape::Ring, 2.5f, white);
  Dot("Streak", {2, -2, 0}, ParticleShape::Streak, 2, white);
  const Picture picture = Shoot("particle_shapes.png");
  // Pixels per world unit at z = 0. The dots here all lie in that plane, so one scale serves them
  // all.
  const float unit = glm::length(ScreenOf({1, 0, 0}) - ScreenOf({0, 0, 0}));

  auto at = [&](glm::vec3 centre, glm::vec2 offset) {
    return Brightness(picture.At(ScreenOf(centre) + offset * unit));
  };
  // Each quad's middle is lit.
  for (glm::vec3 centre :
       {glm::vec3(-3, 2, 0), glm::vec3(0, 2, 0), glm::vec3(3, 2, 0), glm::vec3(2, -2, 0)}) {
    EXPECT_GT(at(centre, {0, 0}), 600) << centre.x << ", " << centre.y;
  }
  // The soft dot is 2 across, so its radius is 1; both samples lie inside it and the outer one
  // must be clearly darker.
  EXPECT_LT(at({-3, 2, 0}, {0.7f, 0}), at({-3, 2, 0}, {0.2f, 0}) - 150) << "a soft dot fades out";
  EXPECT_GT(at({0, 2, 0}, {0.85f, 0}), 600) << "a disc is solid to its edge";
  // (0.8, 0.8) is about 1.13 from the middle: outside a disc of radius 1, yet inside a square of
  // half-side 1, which the next check relies on with 0.9.
  EXPECT_LT(at({0, 2, 0}, {0.8f, 0.8f}), 30) << "and round";
  EXPECT_GT(at({3, 2, 0}, {0.9f, 0.9f}), 600) << "a square fills its corners";
  EXPECT_LT(at({-2, -2, 0}, {0, 0}), 30) << "a ring is hollow";
  // 2.5 across gives a radius of 1.25, so a sample at 1.05 falls in the lit band and the middle
  // falls in the hole.
  EXPECT_GT(at({-2, -2, 0}, {1.05f, 0}), 600) << "and lit round its edge";
  // The streak is 2 long and a fifth of that, 0.4, wide. 0.6 along is within its half length of 1;
  // 0.3 across is beyond its half width of 0.2.
  EXPECT_GT(at({2, -2, 0}, {0, 0.6f}), 200) << "a streak runs lengthwise";
  EXPECT_LT(at({2, -2, 0}, {0.3f, 0}), 30) << "and is thin across";
  EXPECT_LT(Brightness(picture.At(5, 395)), 30) << "the background stays black";

  auto* gl = dynamic_cast<GlRenderer*>(graphics.renderer);
  ASSERT_NE(gl, nullptr);
  const int withFive = gl->LastDrawCalls();
  // Dot() emits one particle and this adds 50, so the new emitter has 51, all of which must go
  // into a single draw.
  Dot("Another", {0, -3, 0}, ParticleShape::Disc, 0.5f, white).Emit(50);
  runner.Step();
  EXPECT_EQ(gl->LastDrawCalls(), withFive + 1) << "51 more particles, one more draw";
}

TEST_F(ParticleRenderTest, BloomMakesBrightParticlesGlowAroundThemAndLeavesTheRestAlone) {
  // Brighter than white in the middle: clamped to white without bloom, glowing with it.
  Dot("Spark", {0, 0, 0}, ParticleShape::Disc, 1, {4, 3, 2, 1});
  // All channels stay below 1, so bloom should find nothing here to spread.
  Dot("Dim", {-3, -3, 0}, ParticleShape::Disc, 1, {0.5f, 0.5f, 0.5f, 1});
  GameObject& post = engine.CreateObject("PostProcessing");
  auto& volume = post.AddComponent<PostProcessVolume>();
  // Both pictures show the same scene and differ only in this switch, so differences between them
  // come from bloom.
  volume.profile->bloom.active = false;
  engine.AwakenNewObjects();
  const Picture plain = Shoot("bloom_off.png");
  volume.profile->bloom.active = true;
  const Picture glowing = Shoot("bloom_on.png");

  const float unit = glm::length(ScreenOf({1, 0, 0}) - ScreenOf({0, 0, 0}));
  const glm::vec2 spark = ScreenOf({0, 0, 0});
  // The spark's radius is 0.5, so 0.9 units from its middle is 0.4 beyond its edge, where only a
  // glow can bring light.
  const glm::vec2 beside = spark + glm::vec2(0.9f * unit, 0);
  EXPECT_LT(Brightness(plain.At(beside)), 10) << "without bloom, black beside the spark";
  EXPECT_GT(Brightness(glowing.At(beside)), 30) << "with it, a glow";
  // 4, 3 and 2 all end up at full white in the picture, with or without light added on top.
  EXPECT_EQ(plain.At(spark), glowing.At(spark)) << "the spark itself is white either way";
  const glm::vec2 dim = ScreenOf({-3, -3, 0}) + glm::vec2(0.8f * unit, 0);
  EXPECT_LT(Brightness(glowing.At(dim)) - Brightness(plain.At(dim)), 15)
      << "what is not brighter than white does not glow";
  EXPECT_LT(Brightness(glowing.At(glm::vec2(390, 10))), 10) << "far away, nothing";
}

}  // namespace
}  // namespace hoopcraft::platform
