#include "platform/ui/ui_model_view.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_fixture.h"

namespace hoopcraft::platform {
namespace {

// A ball held up in a 400×300 place of the UI (a canvas unit a pixel), beside a box in the
// world, as the null renderer is handed them.
class UiModelViewTest : public testing::UiFixture {
 protected:
  UiModelViewTest() {
    screen->SetCapture(true);
    engine.CreateObject("Camera").AddComponent<Camera>();
    GameObject& box = engine.CreateObject("Box");
    box.GetTransform().SetPosition({0, 0, 5});
    box.AddComponent<MeshRenderer>(ProceduralMesh::Box(), glm::vec4(1, 0, 0, 1));
    place = &Element("Place", {0.5f, 0.5f}, {400, 300}, {100, -200});
    view = &place->AddComponent<UiModelView>();
    ball = &engine.CreateObject("Ball", place);
    ball->AddComponent<MeshRenderer>(ProceduralMesh::Sphere(0.12f), glm::vec4(0, 0, 1, 1));
  }
  const RenderFrame& Frame() {
    runner.Step();
    return screen->LastFrame();
  }

  GameObject* place = nullptr;
  UiModelView* view = nullptr;
  GameObject* ball = nullptr;
};

TEST_F(UiModelViewTest, AMeshUnderTheViewIsDrawnOverTheUiInItsPlaceAndNotInTheWorld) {
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.opaqueMeshes.size(), 1u) << "the world's box only";
  EXPECT_EQ(frame.opaqueMeshes[0].color, glm::vec4(1, 0, 0, 1));
  ASSERT_EQ(frame.overlayMeshes.size(), 1u);
  const MeshDraw& drawn = frame.overlayMeshes[0];
  EXPECT_EQ(drawn.color, glm::vec4(0, 0, 1, 1));
  // Its centre at the place's centre, in screen pixels (y down); its size `fill` of the
  // place's shorter side.
  const glm::vec3 centre(drawn.model * glm::vec4(0, 0, 0, 1));
  EXPECT_NEAR(centre.x, 540 + 100, 0.5f);
  EXPECT_NEAR(centre.y, 960 + 200, 0.5f);
  const float across = glm::length(glm::vec3(drawn.model * glm::vec4(0.24f, 0, 0, 0)));
  EXPECT_NEAR(across, view->fill * 300, 3.0f);
}

TEST_F(UiModelViewTest, ItsOwnTurningShowsAndItGoesWithThePlace) {
  const glm::mat4 before = Frame().overlayMeshes.at(0).model;
  ball->GetTransform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  EXPECT_NE(Frame().overlayMeshes.at(0).model, before);
  place->SetActive(false);
  const RenderFrame& hidden = Frame();
  EXPECT_TRUE(hidden.overlayMeshes.empty());
  EXPECT_EQ(hidden.opaqueMeshes.size(), 1u) << "and it does not fall back into the world";
}

}  // namespace
}  // namespace hoopcraft::platform
