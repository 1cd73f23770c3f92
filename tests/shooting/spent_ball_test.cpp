/*
 * Checks that a ball answers only its own result, stays for a second, fades for half a second and
 * then switches itself off. Build() sets up the ball with or without the tween service, and the
 * tests raise results on the shared channels and run the time on. The alpha of the meshes and the
 * trail shows how far the fade has come.
 */
#include "shooting/spent_ball.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/catalogue.h"
#include "platform/app/runner.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {
namespace {

using ObjectChannel = platform::EventChannel<platform::GameObject*>;

// A ball of two meshes (one see-through) and a trail, with the shot channels of the catalogue.
class SpentBallTest : public ::testing::Test {
 protected:
  void Build(bool withTweens) {
    engine.Log().SetStderrEnabled(false);
    if (withTweens) engine.SetService(std::make_unique<platform::TweenService>(engine));
    Catalogue::Create(engine);
    ball = &engine.CreateObject("Ball");
    body = &ball->AddComponent<platform::MeshRenderer>(nullptr, glm::vec4(1, 0.5f, 0, 1));
    // The second mesh and the trail sit on a child object, so the fade has to reach below the ball
    // itself.
    platform::GameObject& seam = engine.CreateObject("Seam", ball);
    seamMesh = &seam.AddComponent<platform::MeshRenderer>(nullptr, glm::vec4(0, 0, 0, 0.5f));
    trail = &seam.AddComponent<platform::TrailRenderer>();
    spent = &ball->AddComponent<SpentBall>();
    spent->onScoredTheShot = &Channel("onScoredTheShot");
    spent->onMissedTheShot = &Channel("onMissedTheShot");
    // Awakened last, when the channels are assigned and the meshes and trail are in place for
    // SpentBall to find.
    engine.AwakenNewObjects();
  }
  ObjectChannel& Channel(const char* name) { return engine.Assets().Get<ObjectChannel>(name); }

  platform::Engine engine;
  platform::Runner runner{engine};
  platform::GameObject* ball = nullptr;
  platform::MeshRenderer* body = nullptr;
  platform::MeshRenderer* seamMesh = nullptr;
  platform::TrailRenderer* trail = nullptr;
  SpentBall* spent = nullptr;
};

TEST_F(SpentBallTest, ASecondAfterItsResultItFadesOutAndGoesBackToThePool) {
  Build(true);
  platform::GameObject& other = engine.CreateObject("Other");
  Channel("onScoredTheShot").Raise(&other);
  runner.RunSeconds(3);
  EXPECT_TRUE(ball->ActiveSelf()) << "another ball's result";

  Channel("onMissedTheShot").Raise(ball);
  runner.RunSeconds(0.95);
  EXPECT_EQ(spent->Opacity(), 1) << "it stays in view for a second";
  // Now at 1.25 s, halfway through a fade that runs from 1 s to 1.5 s.
  runner.RunSeconds(0.3);
  EXPECT_GT(spent->Opacity(), 0);
  EXPECT_LT(spent->Opacity(), 1);
  EXPECT_FLOAT_EQ(body->color.a, spent->Opacity());
  EXPECT_FLOAT_EQ(seamMesh->color.a, 0.5f * spent->Opacity()) << "each keeps its own share";
  EXPECT_FLOAT_EQ(trail->startColor.a, 0.8f * spent->Opacity());
  Channel("onScoredTheShot").Raise(ball);  // a late result does not start the fade again
  // That makes 1.55 s since the first result; a fade begun again by the second one would still be
  // waiting.
  runner.RunSeconds(0.3);
  EXPECT_FALSE(ball->ActiveSelf()) << "gone half a second into the fade";

  ball->SetActive(true);
  EXPECT_EQ(body->color.a, 1) << "handed out again, it is whole";
  EXPECT_EQ(seamMesh->color.a, 0.5f);
  EXPECT_FLOAT_EQ(trail->startColor.a, 0.8f);
}

TEST_F(SpentBallTest, SwitchedOffWhileFadingItComesBackWholeAndStaysOn) {
  Build(true);
  Channel("onScoredTheShot").Raise(ball);
  // 1.2 s falls inside the fade, so there is a running tween to break off.
  runner.RunSeconds(1.2);
  ball->SetActive(false);  // its lifetime ended
  ball->SetActive(true);
  EXPECT_EQ(body->color.a, 1);
  // Longer than the whole 1.5 s, so a wait or fade left over would have switched the ball off by
  // now.
  runner.RunSeconds(2);
  EXPECT_TRUE(ball->ActiveSelf()) << "the old fade ended with it";
}

TEST_F(SpentBallTest, WithoutTweensItGoesWhenTheFadeWouldEnd) {
  Build(false);
  Channel("onMissedTheShot").Raise(ball);
  // 1.5 s is 90 frames: the ball must still be there after 89 and gone after one more.
  runner.Step(platform::Runner::FramesFor(1.5) - 1);
  EXPECT_TRUE(ball->ActiveSelf());
  runner.Step();
  EXPECT_FALSE(ball->ActiveSelf());
}

}  // namespace
}  // namespace hoopcraft
