/*
 * Checks the camera's conversions between world, viewport and screen space, its rays, its matrices
 * and the choice of the main camera. The fixture builds an engine by hand around a NullRenderer,
 * whose only part here is to supply a screen size, and one tagged camera at the origin. Most tests
 * place the camera, convert points and compare them with values worked out by geometry or by the
 * opposite conversion. A viewport point runs from 0 to 1 on each axis, and z carries the depth in
 * world units.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/render/null_renderer.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    auto owned = std::make_unique<NullRenderer>(glm::ivec2(1280, 720));
    // The raw pointer has to be taken before the move below hands ownership to the engine, which
    // then keeps the renderer alive for the test.
    renderer = owned.get();
    engine.SetService<Renderer>(std::move(owned));
    GameObject& object = engine.CreateObject("Camera");
    object.SetTag(Camera::kMainTag);
    camera = &object.AddComponent<Camera>();
    // No runner steps the engine in these tests, so new objects are awakened by hand here and
    // again after a test adds more.
    engine.AwakenNewObjects();
  }

  Engine engine;
  NullRenderer* renderer = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, TheWorldIsLeftHandedRightIsRightUpIsUpForwardIsDepth) {
  // At the origin looking along +z.
  const glm::vec3 right = camera->WorldToViewportPoint({1, 0, 5});
  const glm::vec3 up = camera->WorldToViewportPoint({0, 1, 5});
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, 0.5f, 1e-5);
  EXPECT_GT(up.y, 0.5f);
  EXPECT_NEAR(up.x, 0.5f, 1e-5);
  EXPECT_NEAR(right.z, 5, 1e-5) << "z is the depth in front of the camera";
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 10}), {0, 0, 10}, 1e-4f,
             "centre at depth 10");
  // The top edge of the view at depth d is d·tan(fov/2) above the axis.
  const float top = 10 * std::tan(glm::radians(camera->fieldOfView / 2));
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 1, 10}), {0, top, 10}, 1e-4f, "top edge");
  // Half the view's width is half its height times the aspect ratio. top is a float and comes
  // first, so 1280 / 720 is not cut to 1 by integer division.
  ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 10}), {top * 1280 / 720, 0, 10}, 1e-3f,
             "right edge");
}

struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
  float fieldOfView;
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripFromAnyPose) {
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60},
                        {{0, 1.6f, -6}, {12, 0, 0}, 50},
                        {{3, 2, 1}, {-20, 135, 5}, 75},
                        {{-4, 8, 2}, {80, -30, 0}, 30}};
  // Two opposite corners, the centre and an off-centre point, each at a different depth, so that
  // an error that vanishes on the axis still shows.
  const glm::vec3 screens[] = {{0, 0, 1}, {640, 360, 10}, {1280, 720, 3.5f}, {100, 650, 42}};
  for (const Pose& pose : poses) {
    camera->GetTransform().SetPosition(pose.position);
    camera->GetTransform().SetEulerAngles(pose.euler);
    camera->fieldOfView = pose.fieldOfView;
    for (const glm::vec3& screen : screens) {
      const glm::vec3 world = camera->ScreenToWorldPoint(screen);
      ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f, "round trip");
      // The z of a screen point is its distance along the camera's forward axis, not the
      // straight-line distance to the camera; the two differ away from the centre.
      EXPECT_NEAR(glm::dot(world - pose.position, camera->GetTransform().Forward()), screen.z,
                  1e-3);
      const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
      const glm::vec3 toWorld = glm::normalize(world - ray.origin);
      // Both vectors have unit length, so a dot product close to 1 means that they point the same
      // way.
      EXPECT_GT(glm::dot(toWorld, ray.direction), 0.99999f) << "the ray passes through the point";
    }
  }
}

TEST_F(CameraTest, TheGlMatricesPutPointsWhereTheConversionsSay) {
  camera->GetTransform().SetPosition({1, 3, -5});
  camera->GetTransform().SetEulerAngles({15, 20, 0});
  const glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
  for (const glm::vec3 world : {glm::vec3(0, 0, 4), glm::vec3(2, 1, 0), glm::vec3(-3, 5, 10)}) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
    // The division by w below is meaningful only for a positive w.
    ASSERT_GT(clip.w, 0) << "in front of the camera";
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec3 viewport = camera->WorldToViewportPoint(world);
    // Normalised device coordinates run from -1 to 1, so adding 1 and halving brings them to the
    // viewport's 0 to 1.
    EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4);
    EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4);
  }
}

TEST_F(CameraTest, ScreenIsTheRenderersAndViewportNormalisesEachAxis) {
  // Screen pixels count down from the top, as the pointer's do; the viewport counts up.
  ExpectNear(camera->ScreenToViewportPoint({640, 180, 2}), {0.5f, 0.75f, 2}, 1e-6f, "viewport");
  // The y axis flips: row 0 becomes 1, and row 180 of 720 above becomes 1 - 0.25 = 0.75. The depth
  // passes through unchanged.
  ExpectNear(camera->ScreenToViewportPoint({0, 0, 1}), {0, 1, 1}, 1e-6f, "upper left");
  renderer->SetScreenSize({400, 800});
  // The aspect follows the renderer's new size at once, 400 / 800, with no call on the camera.
  EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
  ExpectNear(camera->ViewportToScreenPoint({0.5f, 0.25f, 2}), {200, 600, 2}, 1e-4f,
             "after a resize");
  // A point above the view's centre is higher on the screen: a smaller pixel row.
  EXPECT_LT(camera->WorldToScreenPoint({0, 1, 5}).y, 400);
}

TEST_F(CameraTest, MainIsTheTaggedActiveCameraElseAnyActiveOne) {
  GameObject& other = engine.CreateObject("Other");
  Camera& untagged = other.AddComponent<Camera>();
  engine.AwakenNewObjects();
  EXPECT_EQ(Camera::Main(engine), camera);
  // Switching the cameras off one at a time walks through the order of choice: tagged first, then
  // another active one, then null.
  camera->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(engine), &untagged);
  other.SetActive(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
}

}  // namespace
}  // namespace hoopcraft::platform
