#pragma once

#include "platform/render/renderer.h"

namespace hoopcraft::platform {

// The headless renderer: draws nothing. Its screen size is settable (tests lay the UI out at
// several sizes). With capture on, it wants frames and keeps the last one, so that a test can
// see what would have been drawn without a GPU.
class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(glm::ivec2 screenSize = kHeadlessScreen) : _screenSize(screenSize) {}

  glm::ivec2 ScreenSize() const override { return _screenSize; }
  void SetScreenSize(glm::ivec2 size) { _screenSize = size; }
  bool WantsFrames() const override { return _capture; }
  void Render(const RenderFrame& frame) override;
  std::optional<Bitmap> ReadPixels() override { return std::nullopt; }
  void Present() override { ++_presented; }
  std::string_view Name() const override { return "null"; }

  void SetCapture(bool capture) { _capture = capture; }
  // The last frame handed over while capturing.
  const RenderFrame& LastFrame() const { return _last; }
  int FramesRendered() const { return _rendered; }

 private:
  glm::ivec2 _screenSize;
  bool _capture = false;
  RenderFrame _last;
  int _rendered = 0;
  int _presented = 0;
};

}  // namespace hoopcraft::platform
