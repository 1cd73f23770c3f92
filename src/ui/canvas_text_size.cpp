/*
 * Activation checks that the Canvas exists before the first Apply, which looks it up again and
 * uses it without a null check; 125 percent becomes a scale of 1.25.
 */
#include "ui/canvas_text_size.h"

#include <stdexcept>

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace hoopcraft {

void CanvasTextSize::OnActivate() {
  if (Owner().GetComponent<platform::Canvas>() == nullptr) {
    throw std::logic_error("CanvasTextSize on '" + Owner().Path() + "' needs a Canvas");
  }
  Apply(textSizePercent->Value());
  UntilDeactivated(textSizePercent->Observe([this](int32_t percent) { Apply(percent); }));
}

void CanvasTextSize::Apply(int32_t percent) {
  Owner().GetComponent<platform::Canvas>()->textScale = static_cast<float>(percent) / 100.0f;
}

}  // namespace hoopcraft
