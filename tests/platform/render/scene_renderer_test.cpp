/*
 * Checks what the scene renderer collects for a frame, without a graphics device. The fixture
 * installs headless graphics, whose null renderer keeps the last frame when capture is on. Each
 * test adds objects, steps the runner and then inspects the meshes, lighting or world quads in
 * that frame. Screenshots follow the same steps, except that their outcome arrives through a
 * callback after the requested number of frames.
 */
#include "platform/render/scene_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

// Headless, with the null renderer keeping what it would have drawn.
class SceneRendererTest : public ::testing::Test {
 protected:
  SceneRendererTest() {
    engine.Log().SetStderrEnabled(false);
    GraphicsOptions options;
    options.headless = true;
    graphics = InstallGraphics(engine, options);
    null = dynamic_cast<NullRenderer*>(graphics.renderer);
    // Without capture the null renderer has no use for a frame and none is built, so Frame() would
    // have nothing to show.
    null->SetCapture(true);
    GameObject& camera = engine.CreateObject("Camera");
    // The camera has no main tag and is still used, since any active camera serves when none is
    // tagged.
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 0, -10});
  }
  // Adds a box whose alpha decides where it ends up: opaque colours go to one list of the frame
  // and see-through ones to another.
  MeshRenderer& AddMesh(const std::string& name, glm::vec3 position, glm::vec4 color) {
    GameObject& object = engine.CreateObject(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<MeshRenderer>(ProceduralMesh::Box(), color);
  }
  // Refers to the renderer's last frame, so its content is that of the latest step.
  const RenderFrame& Frame() const { return null->LastFrame(); }

  Engine engine;
  Runner runner{engine};
  Graphics graphics;
  NullRenderer* null = nullptr;
};

TEST_F(SceneRendererTest, DrawsActiveEnabledMeshesAndSeeThroughOnesFarToNear) {
  AddMesh("opaque", {0, 0, 0}, {1, 0, 0, 1});
  AddMesh("near glass", {0, 0, -5}, {0, 1, 0, 0.5f});
  AddMesh("far glass", {0, 0, 5}, {0, 0, 1, 0.5f});
  // Disabling the component and deactivating its object are separate switches, and either one
  // keeps the mesh out of the frame.
  AddMesh("switched off", {0, 0, 0}, {1, 1, 1, 1}).enabled = false;
  AddMesh("inactive", {0, 0, 0}, {1, 1, 1, 1}).Owner().SetActive(false);
  runner.Step();
  ASSERT_TRUE(Frame().hasCamera);
  ASSERT_EQ(Frame().opaqueMeshes.size(), 1u);
  EXPECT_EQ(Frame().opaqueMeshes[0].color, glm::vec4(1, 0, 0, 1));
  ASSERT_EQ(Frame().transparentMeshes.size(), 2u);
  // Seen from z = -10, the glass panes are 15 and 5 away. Blending needs the far one drawn first,
  // and since the near one was created first, creation order would fail here.
  EXPECT_EQ(Frame().transparentMeshes[0].color.b, 1) << "the far one first";
  EXPECT_EQ(Frame().transparentMeshes[1].color.g, 1);
}

TEST_F(SceneRendererTest, TheFogFadesIntoTheCamerasSkyUnlessAskedOtherwise) {
  engine.Find("Camera")->GetComponent<Camera>()->backgroundColor = {0.9f, 0.6f, 0.3f, 1};
  runner.Step();
  EXPECT_EQ(Frame().lighting.fogColor, glm::vec3(0.9f, 0.6f, 0.3f)) << "no seam at the horizon";
  // The fog's own colour counts only once the link to the background is off, so both settings are
  // changed.
  graphics.scene->DefaultLighting().fogFromBackground = false;
  graphics.scene->DefaultLighting().fogColor = {0, 0, 1};
  runner.Step();
  EXPECT_EQ(Frame().lighting.fogColor, glm::vec3(0, 0, 1));
}

TEST_F(SceneRendererTest, WithoutACameraThereIsNoSceneButStillAFrame) {
  engine.DestroyNow(*engine.Find("Camera"));
  AddMesh("box", {0, 0, 0}, {1, 0, 0, 1});
  runner.Step();
  // The frame is still rendered without a camera, but the box is left out because there is no view
  // to draw it from.
  EXPECT_EQ(null->FramesRendered(), 1);
  EXPECT_FALSE(Frame().hasCamera);
  EXPECT_TRUE(Frame().opaqueMeshes.empty());
}

TEST_F(SceneRendererTest, NothingIsBuiltWhenNobodyWouldSeeIt) {
  null->SetCapture(false);
  AddMesh("box", {0, 0, 0}, {1, 0, 0, 1});
  runner.Step(3);
  EXPECT_EQ(null->FramesRendered(), 0);
}

TEST_F(SceneRendererTest, AHeadlessScreenshotFailsSayingWhyAndIsRecorded) {
  std::optional<ScreenshotResult> result;
  // The count of 2 means that the result is due in the second step from now, as the checks after
  // each step confirm.
  graphics.scene->RequestScreenshot(::testing::TempDir() + "/never.png", 2,
                                    [&result](const ScreenshotResult& r) { result = r; });
  runner.Step();
  EXPECT_FALSE(result.has_value()) << "not before the second frame";
  runner.Step();
  // Must stop the test when there is no result, because the lines below dereference it.
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->ok);
  EXPECT_THAT(result->error, ::testing::HasSubstr("headless"));
  const auto events = engine.Events().OfKind("screenshot");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE((*events[0]->fields)["ok"].get<bool>());
  // A failed screenshot is finished too and does not stay pending for another try.
  EXPECT_FALSE(graphics.scene->ScreenshotPending());
}

TEST_F(SceneRendererTest, ANewScreenshotRequestSupersedesAPendingOne) {
  std::vector<std::string> errors;
  auto note = [&errors](const ScreenshotResult& r) { errors.push_back(r.error); };
  graphics.scene->RequestScreenshot("first.png", 5, note);
  graphics.scene->RequestScreenshot("second.png", 1, note);
  runner.Step();
  // Each request gets exactly one answer: the first is told that it was replaced, and the second
  // gets its own result after one frame.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], ::testing::HasSubstr("superseded"));
}

TEST_F(SceneRendererTest, ALineIsOneCameraFacingQuadPerSegment) {
  GameObject& object = engine.CreateObject("Line");
  auto& line = object.AddComponent<LineRenderer>();
  // Three points make two segments, and so two quads.
  line.points = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  line.SetWidth(0.2f);
  runner.Step();
  ASSERT_EQ(Frame().world.QuadCount(), 2u);
  // The first point's corners sit a half width either side of it, across the line and the view.
  const auto& v = Frame().world.Vertices();
  // Corners 0 and 3 are the two at the line's starting point, so the distance between them is the
  // full width of 0.2.
  const glm::vec3 across = v[3].position - v[0].position;
  EXPECT_NEAR(glm::length(across), 0.2f, 1e-5);
  // The vector from the point to the camera is (1, 0, -10); a zero dot product means that the
  // quad's width lies square to the view.
  EXPECT_NEAR(glm::dot(across, glm::vec3(0, 0, -10) - line.points[0]), 0, 1e-5);
  EXPECT_NEAR(glm::dot(across, line.points[1] - line.points[0]), 0, 1e-5);
  line.points.resize(1);
  runner.Step();
  EXPECT_EQ(Frame().world.QuadCount(), 0u) << "one point draws nothing";
}

TEST_F(SceneRendererTest, ATrailKeepsTheLastSecondsOfPathAndClearForgetsIt) {
  GameObject& ball = engine.CreateObject("Ball");
  auto& trail = ball.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  // One second of movement at 60 steps a second, twice as long as the trail remembers, so old
  // points must have been dropped by the end.
  for (int frame = 0; frame < 60; ++frame) {
    ball.GetTransform().SetPosition({frame * 0.1f, 0, 0});
    runner.Step();
  }
  // Half a second at 60 frames a second, plus the point at the edge.
  EXPECT_NEAR(static_cast<double>(trail.PointCount()), 31, 1);
  EXPECT_GT(Frame().world.QuadCount(), 25u);
  // The streak fades: the newest end is opaque, the oldest see-through.
  const auto& v = Frame().world.Vertices();
  // The vertices run from the newest point to the oldest, so the front is the opaque end.
  EXPECT_GT(v.front().color.a, 0.7f);
  EXPECT_LT(v.back().color.a, 0.1f);

  // Forty frames are about 0.67 seconds, longer than the trail's 0.5.
  runner.Step(40);  // standing still: the old points age out
  EXPECT_LE(trail.PointCount(), 1u);
  ball.GetTransform().SetPosition({100, 0, 0});
  // Cleared after the jump and before the step, so the next point recorded is the first of a new
  // path and nothing joins it to the old one.
  trail.Clear();
  runner.Step();
  EXPECT_EQ(trail.PointCount(), 1u) << "no streak from the old place";
}

TEST_F(SceneRendererTest, TextInTheWorldIsGlyphQuadsAroundItsObject) {
  GameObject& object = engine.CreateObject("Score");
  auto& text = object.AddComponent<TextMesh>();
  text.text = "12";
  text.size = 1;
  object.GetTransform().SetPosition({3, 2, 0});
  runner.Step();
  // One quad for each of the two characters.
  ASSERT_EQ(Frame().world.QuadCount(), 2u);
  // The bounds start inside out, so the first vertex replaces both of them.
  glm::vec3 low(1e9f);
  glm::vec3 high(-1e9f);
  for (const QuadVertex& vertex : Frame().world.Vertices()) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  EXPECT_NEAR((low.x + high.x) / 2, 3, 0.1f) << "centred on the object";
  EXPECT_LT(low.x, high.x) << "reads left to right from a camera looking along +z";
  // No vertex lies behind z = 0, the depth at which the object was placed.
  EXPECT_NEAR(high.z, 0, 1e-5);
}

}  // namespace
}  // namespace hoopcraft::platform
