/*
 * Counts each frame handed over and keeps a copy of it.
 */
#include "platform/render/null_renderer.h"

namespace hoopcraft::platform {

void NullRenderer::Render(const RenderFrame& frame) {
  ++_rendered;
  _last = frame;
}

}  // namespace hoopcraft::platform
