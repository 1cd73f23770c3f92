#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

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
#include "support/graphics_drivers.h"

namespace hoopcraft::testing {
namespace {

using platform::GameObject;
using platform::Rect;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  glm::ivec3 At(glm::vec2 point) const {
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    const int y = std::clamp(static_cast<int>(point.y), 0, height - 1);
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Picture ReadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3), &stbi_image_free);
  if (data) {
    picture.rgb.assign(data.get(),
                       data.get() + static_cast<size_t>(picture.width) * picture.height * 3);
  }
  return picture;
}

bool IsOrange(glm::ivec3 c) {
  return c.r > 220 && c.g > 100 && c.g < 170 && c.b < 80;
}
bool IsWhite(glm::ivec3 c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}

// The HUD over a plain court, drawn through OpenGL on the offscreen video driver.
class HudScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Log().SetStderrEnabled(false);
    platform::GraphicsOptions options;
    options.window.videoDriver = "offscreen";
    options.window.size = {540, 960};
    try {
      graphics = platform::InstallGraphics(engine, options);
      KeepGraphicsDriversLoaded();
    } catch (const platform::DisplayError& error) {
      GTEST_SKIP() << "no OpenGL 3.3 context can be created here: " << error.what();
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
    Part("HUD/PowerBar/body").GetComponent<platform::Image>()->SetFillAmount(fill);
  }

  GameObject& Part(const std::string& path) { return *engine.Find(path); }
  Rect ScreenRectOf(const std::string& path) {
    return Part(path).GetComponent<platform::RectTransform>()->ScreenRect();
  }

  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::optional<platform::ScreenshotResult> result;
    graphics.scene->RequestScreenshot(
        path, 1, [&result](const platform::ScreenshotResult& r) { result = r; });
    runner.Step();
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    std::string kept = path;
    if (const char* keep = std::getenv("HOOPCRAFT_KEEP_SCREENSHOTS")) {
      kept = std::string(keep) + "/" + name;
      std::rename(path.c_str(), kept.c_str());
    }
    Picture picture = ReadPng(kept);
    if (kept == path) std::remove(path.c_str());
    return picture;
  }

  platform::Engine engine;
  platform::Runner runner{engine};
  platform::Graphics graphics;
};

TEST_F(HudScreenshotTest, TheBarShowsItsFillAndMarkerAndTheHintItsWords) {
  ShowPlay(64, 0.45f);
  for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
    graphics.window->Resize(size);
    const Picture picture =
        Shoot("hud_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
    ASSERT_EQ(picture.width, size.x);
    SCOPED_TRACE(std::to_string(size.x) + "×" + std::to_string(size.y));

    // The fill: orange in the lower part of the body, none above its level.
    const Rect body = ScreenRectOf("HUD/PowerBar/body");
    const float x = body.Center().x;
    EXPECT_TRUE(IsOrange(picture.At({x, body.Max().y - body.Height() * 0.2f})));
    EXPECT_FALSE(IsOrange(picture.At({x, body.Max().y - body.Height() * 0.6f})));
    EXPECT_GT(body.Max().x, size.x * 0.85f) << "at the right side of the screen";

    // The marker: a white line across the bar at 64 % of the body's height.
    const Rect line = ScreenRectOf("HUD/PowerBar/limit/line");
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
    EXPECT_GT(white, pill.size.x * pill.size.y * 0.04f) << "\"swipe up to shoot\" is drawn";
    EXPECT_TRUE(IsWhite(picture.At(ScreenRectOf("HUD/OnBoard/glow/hand").Center()))) << "the arrow";
  }
}

}  // namespace
}  // namespace hoopcraft::testing
