#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/app/engine.h"
#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/render/null_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace hoopcraft::testing {

// A headless UI on a settable screen, with a scripted pointer.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine.Log().SetStderrEnabled(false);
    platform::GraphicsOptions options;
    options.headless = true;
    graphics = platform::InstallGraphics(engine, options);
    screen = dynamic_cast<platform::NullRenderer*>(graphics.renderer);
    graphics.ui->SetPointerSource([this] { return std::exchange(pointer, Held(pointer)); });
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }

  static platform::PointerSample Held(const platform::PointerSample& last) {
    platform::PointerSample next;
    next.held = last.held && !last.released;
    next.position = last.position;
    return next;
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

  // Canvas units on the 1080×1920 headless screen are pixels.
  // The scene is built before the player presses.
  void Press(glm::vec2 at) {
    engine.AwakenNewObjects();
    pointer = {true, true, false, at};
    runner.Step();
  }
  void Drag(glm::vec2 to) {
    pointer.position = to;
    runner.Step();
  }
  void Release() {
    pointer = {false, false, true, pointer.position};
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
  platform::GameObject* canvas = nullptr;
  platform::PointerSample pointer;
};

}  // namespace hoopcraft::testing
