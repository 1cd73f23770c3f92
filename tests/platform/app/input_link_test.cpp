/*
 * Checks that pointer, camera and renderer agree on the screen size when graphics are installed
 * without a display. Pixel positions count down from the top and viewport positions up from the
 * bottom, so a disagreement over size or direction shows up as a different fraction. The tests
 * also fix when the size must be known and which input services the installation adds.
 */
#include <gtest/gtest.h>

#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/render/camera.h"
#include "platform/render/null_renderer.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::platform {
namespace {

TEST(InputLinkTest, ThePointerCameraAndUiShareOneScreenHeadless) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  // Installed before the graphics, which must then link up with this pointer.
  engine.SetService(std::make_unique<Pointer>(engine));
  GraphicsOptions options;
  options.headless = true;
  options.headlessScreen = {720, 1280};
  const Graphics graphics = InstallGraphics(engine, options);
  Pointer& pointer = *engine.Service<Pointer>();
  Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
  Runner runner(engine);
  runner.Step();
  EXPECT_EQ(pointer.ScreenSize(), glm::vec2(720, 1280));

  // The cast relies on headless graphics using a NullRenderer. The size changes after a frame has
  // run, so the pointer and the camera both have to pick up the new one.
  static_cast<NullRenderer&>(*graphics.renderer).SetScreenSize({1280, 720});
  // 320 of 1280 is 0.25 across; 180 of 720 is 0.25 down, which is 0.75 counted from the bottom.
  pointer.ScriptPress({320, 180});
  runner.Step();
  // Both say the press is a quarter across and a quarter down.
  EXPECT_EQ(pointer.ViewportPosition(), glm::vec2(0.25f, 0.75f));
  const glm::vec3 viewport = camera.ScreenToViewportPoint({pointer.Position(), 10});
  EXPECT_FLOAT_EQ(viewport.x, pointer.ViewportPosition().x);
  EXPECT_FLOAT_EQ(viewport.y, pointer.ViewportPosition().y);
}

TEST(InputLinkTest, ThePointerKnowsTheScreenBeforeTheFirstFrame) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  engine.SetService(std::make_unique<Pointer>(engine));
  GraphicsOptions options;
  options.headless = true;
  options.headlessScreen = {720, 1280};
  InstallGraphics(engine, options);
  Pointer& pointer = *engine.Service<Pointer>();
  // Turned into pixels before any frame has run: 0.25 * 720 = 180 and 0.5 * 1280 = 640. This works
  // only if the installation has already told the pointer the size.
  pointer.ScriptPress(pointer.FromViewport({0.25f, 0.5f}));
  Runner(engine).Step();
  EXPECT_EQ(pointer.Position(), glm::vec2(180, 640));
  EXPECT_EQ(pointer.ViewportPosition(), glm::vec2(0.25f, 0.5f));
}

TEST(InputLinkTest, GraphicsBringAPointerAndAKeyboardWhenNoneIsInstalled) {
  Engine engine;
  engine.Log().SetStderrEnabled(false);
  GraphicsOptions options;
  options.headless = true;
  InstallGraphics(engine, options);
  EXPECT_NE(engine.Service<Pointer>(), nullptr);
  EXPECT_NE(engine.Service<Keyboard>(), nullptr);
}

}  // namespace
}  // namespace hoopcraft::platform
