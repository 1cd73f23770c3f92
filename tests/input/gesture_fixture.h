#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "input/indicator_base.h"
#include "platform/app/engine.h"
#include "platform/app/graphics.h"
#include "platform/app/runner.h"
#include "platform/input/pointer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas.h"

namespace hoopcraft::testing {

// One notification an indicator gave its concrete class.
struct Notice {
  std::string kind;  // "start", "gesturing", "end"
  glm::vec3 from{0};
  glm::vec3 to{0};
  int64_t frame = 0;
  glm::vec3 Length() const { return to - from; }
};

// An indicator that only writes down what the base reports.
class NoticeLog : public platform::ComponentOf<NoticeLog, Abstracts::IndicatorBase> {
 public:
  std::vector<Notice> notices;

  void OnLoad() override {
    _start = OnGestureStartEvent.Observe(
        [this](const glm::vec3& f, const glm::vec3& t) { Note("start", f, t); });
    _gesturing = OnGesturingEvent.Observe(
        [this](const glm::vec3& f, const glm::vec3& t) { Note("gesturing", f, t); });
    _end = OnGestureEndEvent.Observe(
        [this](const glm::vec3& f, const glm::vec3& t) { Note("end", f, t); });
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const Notice& notice : notices) kinds.push_back(notice.kind);
    return kinds;
  }

 private:
  void Note(const char* kind, const glm::vec3& from, const glm::vec3& to) {
    notices.push_back({kind, from, to, GetEngine().Time().FrameCount()});
  }

  platform::Subscription _start;
  platform::Subscription _gesturing;
  platform::Subscription _end;
};

// A headless game screen (1080 × 1920, the UI's reference, so a canvas unit is a pixel) with
// the pointer, the UI's press routing, tweens and the shared assets; the pointer is driven in
// viewport units, one frame per call.
class GestureFixture : public ::testing::Test {
 protected:
  GestureFixture() {
    engine.Log().SetStderrEnabled(false);
    platform::GraphicsOptions options;
    options.headless = true;
    screen =
        &static_cast<platform::NullRenderer&>(*platform::InstallGraphics(engine, options).renderer);
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    pointer = engine.Service<platform::Pointer>();
    // The link gives the pointer the screen's size each frame; the first press is scripted
    // before any frame.
    pointer->SetScreenSize(glm::vec2(platform::Renderer::ScreenSizeOf(engine)));
    Catalogue::Create(engine);
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
  }

  // The scene is built before the player touches it.
  void Press(glm::vec2 viewport) {
    engine.AwakenNewObjects();
    pointer->ScriptPress(pointer->FromViewport(viewport));
    runner.Step();
  }
  void MoveTo(glm::vec2 viewport) {
    pointer->ScriptMove(pointer->FromViewport(viewport));
    runner.Step();
  }
  void Release() {
    pointer->ScriptRelease();
    runner.Step();
  }
  void Hold(int frames) { runner.Step(frames); }
  // Another screen, in pixels; viewport units stay the same.
  void SetScreen(glm::ivec2 pixels) {
    screen->SetScreenSize(pixels);
    pointer->SetScreenSize(glm::vec2(pixels));
  }
  int64_t Frame() { return engine.Time().FrameCount(); }

  template <class T>
  platform::EventChannel<T>& Channel(std::string_view name) {
    return engine.Assets().Get<platform::EventChannel<T>>(name);
  }
  template <class T>
  platform::Variable<T>& Var(std::string_view name) {
    return engine.Assets().Get<platform::Variable<T>>(name);
  }
  // Every payload raised on a 2D gesture channel from now on.
  std::vector<glm::vec2>& Listen(std::string_view name) {
    auto& values = _heard.emplace_back();
    _subscriptions.push_back(
        Channel<glm::vec2>(name).Observe([&values](const glm::vec2& v) { values.push_back(v); }));
    return values;
  }

  platform::Engine engine;
  platform::Runner runner{engine};
  platform::Pointer* pointer = nullptr;
  platform::NullRenderer* screen = nullptr;
  platform::GameObject* canvas = nullptr;

 private:
  std::deque<std::vector<glm::vec2>> _heard;
  std::vector<platform::Subscription> _subscriptions;
};

}  // namespace hoopcraft::testing
