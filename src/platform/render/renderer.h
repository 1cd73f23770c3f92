#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "platform/app/engine.h"
#include "platform/render/bitmap.h"
#include "platform/render/render_frame.h"

namespace hoopcraft::platform {

// The backend that puts a frame on the screen (an engine service). The scene renderer builds
// each frame's RenderFrame from the scene and hands it over here.
class Renderer : public EngineService {
 public:
  // The screen a headless run pretends to have: the UI's reference resolution, so that a
  // canvas unit is a pixel.
  static constexpr glm::ivec2 kHeadlessScreen{1080, 1920};

  // Pixels of the drawing surface; screen coordinates run 0…size, origin upper left, y down.
  virtual glm::ivec2 ScreenSize() const = 0;
  // False when nobody would see the frame: the scene renderer then builds none.
  virtual bool WantsFrames() const = 0;
  // Draws into the back buffer.
  virtual void Render(const RenderFrame& frame) = 0;
  // The back buffer of the frame just drawn, RGBA, rows from the top, opaque; nullopt when the
  // backend has no pixels.
  virtual std::optional<Bitmap> ReadPixels() = 0;
  // Shows the frame just drawn.
  virtual void Present() = 0;
  virtual std::string_view Name() const = 0;

  // The installed renderer's screen size, or kHeadlessScreen when none is installed.
  static glm::ivec2 ScreenSizeOf(const Engine& engine) {
    const Renderer* renderer = engine.Service<Renderer>();
    return renderer ? renderer->ScreenSize() : kHeadlessScreen;
  }
};

}  // namespace hoopcraft::platform
