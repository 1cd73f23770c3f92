/*
 * Checks the feedback around a shot: the hoop that vanishes and wobbles, the camera that shakes
 * and the line that follows the finger. The fixture installs the tween service and the pointer
 * before any object is built. Tests then assemble objects by hand, connect their channels, wake
 * them with AwakenNewObjects and only after that raise events or touch parts. Time moves only
 * through the runner, so the moments checked are counts of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "core/catalogue.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/tween/tween_service.h"
#include "shooting/camera_controller.h"
#include "shooting/hoop.h"
#include "shooting/hoop_collision_animation.h"
#include "shooting/touch_line_drawer.h"

namespace hoopcraft {
namespace {

using platform::GameObject;
using platform::ParticleSystem;

// The catalogue's channels, tweens and a scripted pointer; 1/60 s frames.
class HoopFeedbackTest : public ::testing::Test {
 protected:
  HoopFeedbackTest() {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    pointer = &engine.SetService(std::make_unique<platform::Pointer>(engine));
    Catalogue::Create(engine);
  }

  platform::EventChannel<GameObject*>& Channel(const char* name) {
    return engine.Assets().Get<platform::EventChannel<GameObject*>>(name);
  }

  // A hoop assembly: Hoop with its Model (Rim and Backboard under it) and an Explode effect.
  Hoop& BuildHoop() {
    GameObject& hoopObject = engine.CreateObject("Hoop");
    GameObject& model = engine.CreateObject("Model", &hoopObject);
    // Each part gets a component of its own, but the wobble is looked for on the Model above both.
    engine.CreateObject("Rim", &model).AddComponent<HoopCollisionAnimation>();
    engine.CreateObject("Backboard", &model).AddComponent<HoopCollisionAnimation>();
    platform::ParticleEffect blast;
    blast.duration = 0.2f;
    // Five particles at the very start, living 10 s, longer than a test here runs, so the bursts
    // of several explosions add up in the count.
    blast.bursts = {{0, 5}};
    blast.lifetime = 10;
    GameObject& explode = engine.CreateObject("Explode", &hoopObject);
    explode.AddComponent<ParticleSystem>(blast);
    auto& hoop = hoopObject.AddComponent<Hoop>();
    // Connected before the objects are woken, so the hoop has its channel by then.
    hoop.onBombExploded = &Channel("onBombExploded");
    engine.AwakenNewObjects();
    return hoop;
  }
  GameObject& ModelOf(Hoop& hoop) { return *hoop.Owner().FindChild("Model"); }
  ParticleSystem& ExplodeOf(Hoop& hoop) {
    return *hoop.Owner().FindChild("Explode")->GetComponent<ParticleSystem>();
  }
  HoopCollisionAnimation& Part(Hoop& hoop, const char* name) {
    return *ModelOf(hoop).FindChild(name)->GetComponent<HoopCollisionAnimation>();
  }

  // Runs whole frames until `seconds` into the test.
  void RunTo(double seconds) {
    // Times count from the start of the test and only the difference is stepped: RunTo(0.28)
    // rounds 16.8 to frame 17, and RunTo(0.32) then steps 2 more to frame 19. Calls must therefore
    // come in rising order.
    const auto frame = static_cast<int>(std::lround(seconds * 60));
    runner.Step(frame - static_cast<int>(engine.Time().FrameCount()));
  }

  platform::Engine engine;
  platform::Runner runner{engine};
  platform::Pointer* pointer = nullptr;
};

TEST_F(HoopFeedbackTest, ABombHidesTheHoopFromAFewTenthsOfASecondUntilItComesBack) {
  Hoop& hoop = BuildHoop();
  Channel("onBombExploded").Raise(&engine.CreateObject("Bomb"));
  // The checks stand just before and just after each change: 0.28 and 0.32 around the hoop's going
  // at 0.3 s, 1.78 and 1.82 around its return at 1.8 s.
  RunTo(0.28);
  EXPECT_TRUE(ModelOf(hoop).ActiveSelf());
  EXPECT_FALSE(ExplodeOf(hoop).IsPlaying());
  RunTo(0.32);
  EXPECT_FALSE(ModelOf(hoop).ActiveSelf());
  EXPECT_TRUE(ExplodeOf(hoop).IsAlive()) << "the explosion starts with the hoop's going";
  RunTo(1.78);
  EXPECT_FALSE(ModelOf(hoop).ActiveSelf());
  RunTo(1.82);
  EXPECT_TRUE(ModelOf(hoop).ActiveSelf());
}

TEST_F(HoopFeedbackTest, ASecondExplosionRunsItsOwnChainBesideTheFirst) {
  Hoop& hoop = BuildHoop();
  ParticleSystem& explode = ExplodeOf(hoop);
  Channel("onBombExploded").Raise(nullptr);
  // The first chain hides the hoop at 0.3 s and brings it back at 1.8 s; the second, begun at 1.0
  // s, does so at 1.3 s and 2.8 s. At 1.35 s both have burst, 5 + 5 particles, and the hoop is
  // away.
  RunTo(1.0);
  Channel("onBombExploded").Raise(nullptr);
  RunTo(1.35);
  EXPECT_FALSE(ModelOf(hoop).ActiveSelf());
  EXPECT_EQ(explode.ParticleCount(), 10u) << "both explosions burst";
  // The first chain brings the hoop back on its own time, the second on its own.
  RunTo(1.85);
  EXPECT_TRUE(ModelOf(hoop).ActiveSelf());
  RunTo(2.9);
  EXPECT_TRUE(ModelOf(hoop).ActiveSelf());
}

TEST_F(HoopFeedbackTest, SwitchedOffMidExplosionTheChainEndsAndTheHoopIsWhole) {
  Hoop& hoop = BuildHoop();
  Channel("onBombExploded").Raise(nullptr);
  RunTo(0.5);
  ASSERT_FALSE(ModelOf(hoop).ActiveSelf());
  // The return is still more than a second off, so switching off has to bring the Model back
  // itself.
  hoop.Owner().SetActive(false);
  EXPECT_TRUE(ModelOf(hoop).ActiveSelf());
  Channel("onBombExploded").Raise(nullptr);
  hoop.Owner().SetActive(true);
  RunTo(3);
  EXPECT_TRUE(ModelOf(hoop).ActiveSelf()) << "nothing heard while off, nothing pending";
}

TEST_F(HoopFeedbackTest, TheSameBallWobblesTheHoopOnceAndAnotherBallStartsAFreshWobble) {
  Hoop& hoop = BuildHoop();
  GameObject& model = ModelOf(hoop);
  GameObject& first = engine.CreateObject("Ball1");
  GameObject& second = engine.CreateObject("Ball2");
  // The angle away from rest in radians, 0 when the hoop hangs straight.
  auto tilt = [&model] { return glm::angle(model.GetTransform().LocalRotation()); };

  Part(hoop, "Rim").OnCollisionEnter(first);
  runner.Step(6);
  const float wobbling = tilt();
  EXPECT_GT(wobbling, 0.001f);
  // Rim, board, rim again: one ball, one wobble, whichever part it strikes.
  Part(hoop, "Backboard").OnCollisionEnter(first);
  Part(hoop, "Rim").OnCollisionEnter(first);
  // 6 + 54 = 60 frames, one second from the first strike. Had the later touches of the same ball
  // begun the wobble anew at frame 6, it would still be swinging here.
  runner.Step(54);
  EXPECT_LT(tilt(), 1e-5f) << "the first wobble ran its whole second and settled";

  Part(hoop, "Rim").OnCollisionEnter(second);
  runner.Step(30);
  // Only the latest ball is remembered, so the first one counts as new again after the second. It
  // strikes in the middle of a swing, and the tilt must be gone before another frame runs.
  Part(hoop, "Rim").OnCollisionEnter(first);
  EXPECT_LT(tilt(), 1e-5f) << "a new ball's wobble starts from rest";
  runner.Step(6);
  EXPECT_NEAR(tilt(), wobbling, 1e-4f) << "and swings as the first one did";
  runner.Step(60);
  EXPECT_LT(tilt(), 1e-5f);
}

TEST_F(HoopFeedbackTest, ABasketOrABombShakesTheCameraForTheShakesLengthThenItRests) {
  GameObject& cameraObject = engine.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({1, 2, 3});
  auto& controller = cameraObject.AddComponent<CameraController>();
  controller.onScoredTheShot = &Channel("onScoredTheShot");
  controller.onBombExploded = &Channel("onBombExploded");
  engine.AwakenNewObjects();
  const glm::vec3 rest = cameraObject.GetTransform().Position();
  for (const char* channel : {"onScoredTheShot", "onBombExploded"}) {
    SCOPED_TRACE(channel);
    Channel(channel).Raise(nullptr);
    float farthest = 0;
    // 59 frames end one short of the second; the two steps after the loop make 61 and so pass its
    // end.
    for (int frame = 1; frame <= 59; ++frame) {
      runner.Step();
      const glm::vec3 offset = cameraObject.GetTransform().Position() - rest;
      farthest = std::max(farthest, glm::length(offset));
      // The limit holds for each axis on its own, so the whole offset may be longer than 0.3. The
      // small extra allows for float rounding.
      for (int axis = 0; axis < 3; ++axis) ASSERT_LE(std::abs(offset[axis]), 0.3f + 1e-5f);
    }
    EXPECT_GT(farthest, 0.1f) << "it shook";
    EXPECT_GT(glm::length(cameraObject.GetTransform().Position() - rest), 0)
        << "still shaking just before the second is up";
    runner.Step(2);
    // Compared exactly: the camera is put back on its place, not left near it, so shakes cannot
    // add up to a drift.
    EXPECT_EQ(cameraObject.GetTransform().Position(), rest) << "at rest after one second";
  }
}

TEST_F(HoopFeedbackTest, TheFingerLineGrowsAPointAFrameWhileHeldAndKeepsItsNewestPoints) {
  GameObject& cameraObject = engine.CreateObject("Camera");
  cameraObject.AddComponent<platform::Camera>();
  GameObject& lineObject = engine.CreateObject("TouchLine");
  auto& line = lineObject.AddComponent<platform::LineRenderer>();
  auto& drawer = lineObject.AddComponent<TouchLineDrawer>();
  // Small enough for the 20 frames at the end of the test to overrun it.
  drawer.maxPoints = 10;
  engine.AwakenNewObjects();
  runner.Step();
  ASSERT_TRUE(line.points.empty()) << "nothing while the finger is up";

  pointer->ScriptPress({100, 200});
  runner.Step(3);
  ASSERT_EQ(line.points.size(), 3u);
  EXPECT_EQ(line.points[0], line.points[2]) << "a finger held still adds the same point";
  EXPECT_FLOAT_EQ(line.startWidth, TouchLineDrawer::kWidth);
  const auto* camera = cameraObject.GetComponent<platform::Camera>();
  // The z of a viewport point is its distance in front of the camera, which is where the drawer
  // has to place the finger's points.
  EXPECT_NEAR(camera->WorldToViewportPoint(line.points[0]).z, TouchLineDrawer::kDepth, 1e-4f);
  const glm::vec3 onScreen = camera->WorldToScreenPoint(line.points[0]);
  EXPECT_NEAR(onScreen.x, 100, 1e-3f);
  EXPECT_NEAR(onScreen.y, 200, 1e-3f);

  pointer->ScriptRelease();
  runner.Step(5);
  EXPECT_EQ(line.points.size(), 3u) << "a release takes nothing away";
  pointer->ScriptPress({300, 400});
  runner.Step();
  EXPECT_EQ(line.points.size(), 4u) << "the next press carries the same line on";
  pointer->ScriptMove({320, 420});
  // 4 + 20 = 24 points would be there without the limit; the 10 kept were all added after the
  // move, so the last one lies at the new place.
  runner.Step(20);
  ASSERT_EQ(line.points.size(), 10u) << "only the newest points are kept";
  const glm::vec3 last = camera->WorldToScreenPoint(line.points.back());
  EXPECT_NEAR(last.x, 320, 1e-3f);
  EXPECT_NEAR(last.y, 420, 1e-3f);
}

}  // namespace
}  // namespace hoopcraft
