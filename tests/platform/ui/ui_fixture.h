#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/app/engine.h"
#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/render/null_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace hoopcraft::testing {

// A headless UI on a settable screen (1080×1920 by default, where a canvas unit is a pixel),
// pressed through the Pointer service's script.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine.Log().SetStderrEnabled(false);
    platform::GraphicsOptions options;
    options.headless = true;
    graphics = platform::InstallGraphics(engine, options);
    screen = &static_cast<platform::NullRenderer&>(*graphics.renderer);
    pointer = engine.Service<platform::Pointer>();
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }

  // An element placed by anchor, size and offset under `parent` (the canvas by default).
  platform::GameObject& Element(const std::string& name, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 offset = glm::vec2(0),
                                platform::GameObject* parent = nullptr) {
    platform::GameObject& object = engine.CreateObject(name, parent ? parent : canvas);
    object.AddComponent<platform::RectTransform>().Place(anchor, size, offset);
    return object;
  }
  static platform::RectTransform& RectOf(const platform::GameObject& object) {
    if (auto* rect = object.GetComponent<platform::RectTransform>()) return *rect;
    throw std::logic_error(object.Name() + " has no RectTransform");
  }

  // Points are given in canvas units, y up; on the default screen the pointer gets the same
  // pixel, counted down from the top.
  glm::vec2 ToScreen(glm::vec2 canvasPoint) const {
    return {canvasPoint.x, static_cast<float>(screen->ScreenSize().y) - canvasPoint.y};
  }
  // The scene is built before the player presses.
  void Press(glm::vec2 at) {
    engine.AwakenNewObjects();
    pointer->ScriptPress(ToScreen(at));
    runner.Step();
  }
  void Drag(glm::vec2 to) {
    pointer->ScriptMove(ToScreen(to));
    runner.Step();
  }
  void Release() {
    pointer->ScriptRelease();
    runner.Step();
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Release();
  }

  platform::Engine engine;
  platform::Runner runner{engine};
  platform::Graphics graphics;
  platform::NullRenderer* screen = nullptr;
  platform::Pointer* pointer = nullptr;
  platform::GameObject* canvas = nullptr;
};

}  // namespace hoopcraft::testing
