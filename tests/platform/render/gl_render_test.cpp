/*
 * Renders real frames through OpenGL into an offscreen window, saves each as a screenshot and
 * checks pixels in the picture read back. Each test builds a small scene or canvas, steps the
 * runner and calls Shoot, which steps once more to take the picture. Expected positions come from
 * the canvas scale: 1080×1920 units shown on 360×640 pixels, so three units to a pixel. Lit
 * surfaces are judged by colour thresholds, while the unlit background is compared exactly. Where
 * no offscreen graphics can be set up, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "support/install_offscreen_graphics.h"
#include "support/screenshot_picture.h"

namespace hoopcraft::platform {
namespace {

using testing::Picture;

// The floor's 0x2e7d32, lit: green well above red and blue (the sky is bluer than it is green).
bool IsFloorGreen(glm::ivec3 c) {
  return c.g > c.r + 40 && c.g > c.b + 40;
}

bool IsWhite(glm::ivec3 c) {
  // The high threshold leaves out the blended pixels at the edges of glyphs, so only solid ink
  // counts.
  return c.r > 235 && c.g > 235 && c.b > 235;
}

// Real frames through OpenGL on the offscreen video driver (EGL on Mesa, no X server).
class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Log().SetStderrEnabled(false);
    // A returned value is the reason why graphics are unavailable. Skipping in SetUp also keeps
    // the test body from running with an unfilled graphics.
    if (const auto unavailable = testing::InstallOffscreenGraphics(engine, {360, 640}, graphics)) {
      GTEST_SKIP() << *unavailable;
    }
  }

  GameObject& AddCamera() {
    GameObject& camera = engine.CreateObject("Camera");
    camera.SetTag(Camera::kMainTag);
    // This is the colour that the tests look for, as 0x9f, 0xc8, 0xe6, wherever nothing should be
    // drawn.
    camera.AddComponent<Camera>().backgroundColor = ColorFromHex(0x9fc8e6);
    camera.GetTransform().SetPosition({0, 0, -6});
    return camera;
  }

  // Takes a picture of the next frame and returns it decoded. A count of 1 makes the single step
  // below deliver the result, while the local that the callback writes to is still alive. Each
  // call therefore advances the engine by one frame.
  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::optional<ScreenshotResult> result;
    graphics.scene->RequestScreenshot(path, 1,
                                      [&result](const ScreenshotResult& r) { result = r; });
    runner.Step();
    EXPECT_TRUE(result && result->ok) << (result ? result->error : "no result");
    return testing::ReadScreenshot(path, name);
  }

  Engine engine;
  // The runner refers to the engine, so the engine must be declared before it; members are
  // destroyed in reverse order, which leaves the engine until last.
  Runner runner{engine};
  Graphics graphics;
};

TEST_F(GlRenderTest, AMeshAndALabelledPanelLandWhereTheCameraAndTheLayoutPutThem) {
  AddCamera();
  GameObject& box = engine.CreateObject("Box");
  box.AddComponent<MeshRenderer>(ProceduralMesh::Box({2, 2, 2}), ColorFromHex(0xd83a2e));
  box.GetTransform().SetEulerAngles({20, 30, 0});

  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = engine.CreateObject("Panel", &canvas);
  // The anchor at the top centre also fixes the panel's own top centre, so -180 puts its top edge,
  // not its middle, 180 units below the screen's top.
  panel.AddComponent<RectTransform>().Place({0.5f, 1}, {900, 300}, {0, -180});
  panel.AddComponent<Image>(ColorFromHex(0x1b2a49), Sprite::RoundedRect(40));
  GameObject& labelObject = engine.CreateObject("Label", &panel);
  // Insets of 30 units on every side, which are 10 pixels here, leave a bare strip of panel around
  // the label.
  labelObject.AddComponent<RectTransform>().Stretch(30, 30, 30, 30);
  auto& label = labelObject.AddComponent<TextLabel>("LEVEL 7", 120);
  label.fontStyle = FontStyle::Bold;
  runner.Step();

  const Picture picture = Shoot("scene_with_panel.png");
  ASSERT_EQ(picture.width, 360);
  ASSERT_EQ(picture.height, 640);

  // The box fills the middle of the view, lit: reddish, and not one flat colour.
  const glm::ivec3 middle = picture.At(180, 320);
  EXPECT_GT(middle.r, middle.g + 60) << "the box is red";
  std::vector<int> reds;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const glm::ivec3 c = picture.At(x, y);
      // Collects the red level of every pixel that is clearly red; the sky and the navy panel have
      // more blue than red and drop out.
      if (c.r > c.g + 40 && c.r > c.b + 40) reds.push_back(c.r);
    }
  }
  // This has to be an ASSERT: the percentile lookups below would index an empty vector if no red
  // pixel were found.
  ASSERT_GT(reds.size(), 20000u) << "the box covers a good part of the view";
  std::sort(reds.begin(), reds.end());
  // Compares the 90th percentile with the 10th instead of the extremes, so a few blended edge
  // pixels cannot decide the result. With 20001 reds, these are entries 18000 and 2000.
  EXPECT_GT(reds[reds.size() * 9 / 10] - reds[reds.size() / 10], 60)
      << "faces turned differently to the light shade differently";
  EXPECT_EQ(picture.At(10, 560), glm::ivec3(0x9f, 0xc8, 0xe6)) << "the background colour";

  // The panel is where its rect transform says, and the label's white pixels lie in the label's
  // rectangle.
  const Rect panelRect = panel.GetComponent<RectTransform>()->ScreenRect();
  const glm::vec2 panelCentre = panelRect.Center();
  EXPECT_NEAR(panelCentre.x, 180, 1);
  // The top edge is at 180 / 3 = 60 pixels and half the height is 300 / 3 / 2 = 50, which gives
  // 110.
  EXPECT_NEAR(panelCentre.y, 180.0f / 3 + 50, 1)
      << "a 1080×1920 canvas on a 360×640 screen is a third";
  // The panel starts at x = 30 and the label at x = 40, so a sample at x = 38 hits bare panel and
  // cannot land on a letter. Halfway down, it is also clear of the rounded corners.
  const glm::ivec3 panelPixel =
      picture.At(static_cast<int>(panelRect.min.x) + 8, static_cast<int>(panelCentre.y));
  EXPECT_NEAR(panelPixel.b, 0x49, 8);

  const Rect labelRect = labelObject.GetComponent<RectTransform>()->ScreenRect();
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!IsWhite(picture.At(x, y))) continue;
      // Tests the pixel's centre, which lies half a pixel in from its upper left corner.
      if (labelRect.Contains({x + 0.5f, y + 0.5f})) {
        ++inside;
      } else {
        ++outside;
      }
    }
  }
  EXPECT_GT(inside, 300) << "the label's text is drawn";
  EXPECT_EQ(outside, 0) << "and only inside its rectangle";
  // The ink sits in the middle of the label, where centred text goes.
  const Rect ink = label.TextCanvasRect();
  // This rectangle is in canvas units, not pixels: 540 is half of the 1080 units across.
  EXPECT_NEAR(ink.Center().x, 540, 2);
}

TEST_F(GlRenderTest, FrontFacesShowAndBackFacesAreCulled) {
  GameObject& camera = AddCamera();
  GameObject& floor = engine.CreateObject("Floor");
  floor.AddComponent<MeshRenderer>(ProceduralMesh::Plane({4, 4}), ColorFromHex(0x2e7d32));
  floor.GetTransform().SetPosition({0, 0, 0});

  camera.GetTransform().SetPosition({0, 5, 0});
  // The view runs straight down the y axis, so the up direction has to be another axis; +z serves
  // from above and from below.
  camera.GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
  runner.Step();
  const glm::ivec3 above = Shoot("plane_from_above.png").At(180, 320);
  EXPECT_TRUE(IsFloorGreen(above)) << "seen from above the plane is drawn";

  camera.GetTransform().SetPosition({0, -5, 0});
  camera.GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
  runner.Step();
  // The exact background colour shows that nothing at all was drawn there, not merely that the
  // plane came out darker.
  EXPECT_EQ(Shoot("plane_from_below.png").At(180, 320), glm::ivec3(0x9f, 0xc8, 0xe6))
      << "its back is culled";

  // Mirrored by its scale, the plane still shows its face to the camera above.
  floor.GetTransform().SetLocalScale({-1, 1, 1});
  camera.GetTransform().SetPosition({0, 5, 0});
  camera.GetTransform().LookAt({0, 0, 0}, {0, 0, 1});
  runner.Step();
  // A scale of -1 on one axis reverses the winding of the triangles on screen. Culling that
  // ignored this would drop the top face and leave the sky here.
  const glm::ivec3 mirrored = Shoot("mirrored_plane.png").At(180, 320);
  EXPECT_TRUE(IsFloorGreen(mirrored)) << "a mirroring scale does not turn it inside out";
}

TEST_F(GlRenderTest, AResizedWindowKeepsTheUiAnchored) {
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& corner = engine.CreateObject("Corner", &canvas);
  corner.AddComponent<RectTransform>().Place({1, 1}, {150, 150}, {-30, -30});
  corner.AddComponent<Image>(ColorFromHex(0xffeb3b));
  runner.Step();

  // The first size has the canvas's own proportions; the second is wide and low, so its height
  // limits the scale.
  for (const glm::ivec2 size : {glm::ivec2(360, 640), glm::ivec2(800, 450)}) {
    graphics.window->Resize(size);
    const Picture picture = Shoot("anchored.png");
    ASSERT_EQ(picture.width, size.x);
    // The smaller ratio wins, so the whole canvas fits. At 800×450 that is 450 / 1920 ≈ 0.234,
    // which puts the sampled pixel at x = 775, y = 24.
    const float scale = std::min(size.x / 1080.0f, size.y / 1920.0f);
    // The square's centre: (30 + 75) canvas units in from the upper right corner.
    const int x = static_cast<int>(size.x - 105 * scale);
    const int y = static_cast<int>(105 * scale);
    const glm::ivec3 pixel = picture.At(x, y);
    EXPECT_GT(pixel.r, 240) << size.x << "×" << size.y;
    EXPECT_LT(pixel.b, 100) << size.x << "×" << size.y;
    EXPECT_NE(picture.At(size.x / 2, size.y / 2), pixel) << "and nowhere near the middle";
  }
}

TEST_F(GlRenderTest, AnOpaqueBackdropOverTheWholeScreenHidesTheSceneAndWhatIsOnItShows) {
  AddCamera();
  GameObject& box = engine.CreateObject("Box");
  box.AddComponent<MeshRenderer>(ProceduralMesh::Box({2, 2, 2}), ColorFromHex(0xd83a2e));
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& backdrop = engine.CreateObject("Backdrop", &canvas);
  backdrop.AddComponent<RectTransform>().Stretch(0, 0, 0, 0);
  auto& backdropImage = backdrop.AddComponent<Image>(ColorFromHex(0x204060));
  GameObject& corner = engine.CreateObject("Corner", &canvas);
  corner.AddComponent<RectTransform>().Place({0, 1}, {150, 150}, {75, -75});
  corner.AddComponent<Image>(ColorFromHex(0xffeb3b));
  // The number of draw calls is read from the concrete OpenGL renderer, so the interface pointer
  // is narrowed first.
  const auto* renderer = dynamic_cast<const GlRenderer*>(graphics.renderer);
  ASSERT_NE(renderer, nullptr);

  // The same objects are drawn with both alphas, so the backdrop's opacity alone decides whether
  // the scene behind it is drawn.
  for (const float alpha : {1.0f, 0.5f}) {
    SCOPED_TRACE(alpha);
    backdropImage.color.a = alpha;
    runner.Step();
    const Picture picture = Shoot("backdrop.png");
    const glm::ivec3 middle = picture.At(180, 320);
    const glm::ivec3 square = picture.At(25, 25);
    EXPECT_GT(square.r, 240) << "the square on the backdrop";
    EXPECT_LT(square.b, 100);
    if (alpha == 1) {
      EXPECT_EQ(middle, glm::ivec3(0x20, 0x40, 0x60)) << "the backdrop's own colour";
      EXPECT_EQ(picture.At(359, 639), middle) << "to the screen's edge";
      // The picture alone could not tell a skipped box from one that was drawn and then covered;
      // the count of draw calls can.
      EXPECT_EQ(renderer->LastDrawCalls(), 1) << "the square alone: no box behind the backdrop";
    } else {
      EXPECT_GT(middle.r, middle.b + 20) << "the red box shows through a see-through one";
    }
  }
}

// An atlas only the GPU reads gives its pixels up at its upload and draws on from the texture;
// a picture that was not told to keeps them.
TEST_F(GlRenderTest, AGpuOnlyBitmapLetsItsPixelsGoOnceUploadedAndStillDraws) {
  // Builds a picture of one red level. The loop steps four bytes at a time, one pixel in four
  // channels, and sets alpha to 255 so that the sampled colour is not blended with what lies
  // behind.
  auto filled = [](uint8_t red) {
    auto bitmap = std::make_shared<Bitmap>(8, 8, 4);
    for (size_t i = 0; i < bitmap->Pixels().size(); i += 4) {
      bitmap->Pixels()[i] = red;
      bitmap->Pixels()[i + 3] = 255;
    }
    return bitmap;
  };
  const std::shared_ptr<Bitmap> gpuOnly = filled(250);
  // Asked for before the first frame, since the pixels are let go at the upload.
  gpuOnly->ReleaseWhenUploaded();
  const std::shared_ptr<Bitmap> kept = filled(120);
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (const auto& [name, bitmap, left] : {std::tuple{"GpuOnly", gpuOnly, 0.0f},
                                           std::tuple{"Kept", kept, 540.0f}}) {
    GameObject& picture = engine.CreateObject(name, &canvas);
    picture.AddComponent<RectTransform>().Place({0, 1}, {540, 540}, {left + 270, -270});
    picture.AddComponent<Image>(glm::vec4(1), Sprite::FromPicture(name, bitmap));
  }
  const glm::ivec2 gpuOnlyPixel(90, 90);
  const glm::ivec2 keptPixel(270, 90);

  // The first frame uploads both pictures and frees the pixels of one. The second finds no pixels
  // left for that one, so its colour can only come from the texture.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    const Picture picture = Shoot("gpu_only_bitmap.png");
    EXPECT_NEAR(picture.At(gpuOnlyPixel.x, gpuOnlyPixel.y).r, 250, 2) << "drawn from the texture";
    EXPECT_NEAR(picture.At(keptPixel.x, keptPixel.y).r, 120, 2);
    EXPECT_TRUE(gpuOnly->Released());
    EXPECT_TRUE(gpuOnly->Pixels().empty());
    EXPECT_FALSE(kept->Released());
    EXPECT_EQ(kept->Pixels().size(), 8u * 8 * 4);
  }
  // Its texture gone, nothing could bring it back: drawing it again is a setup error.
  gpuOnly->MarkChanged();
  // MarkChanged calls for a new upload, but the pixels to upload were freed, so the error comes
  // out of the next step.
  EXPECT_THROW(runner.Step(), std::logic_error);
}

}  // namespace
}  // namespace hoopcraft::platform
