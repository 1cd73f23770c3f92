/*
 * Activation picks the label, writes the opening text and subscribes to the score; deactivation
 * ends the subscription, so reopening starts again with the prefixed text.
 */
#include "ui/current_score.h"

#include <stdexcept>

#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

void CurrentScore::OnActivate() {
  _sceneText = Owner().GetComponent<platform::TextMesh>();
  // The 3D text wins when the object has both. Write chooses by the same null check, so `_text` is
  // used only when it was found here.
  if (_sceneText == nullptr) {
    _text = Owner().GetComponent<platform::TextLabel>();
    if (_text == nullptr) {
      throw std::logic_error("CurrentScore on '" + Owner().Path() + "' has no text to write");
    }
  }
  Write(GenerateText(currentScore->Value()));
  _currentScoreSubscriber =
      currentScore->Observe([this](int32_t score) { HandleOnCurrentScoreChanged(score); });
}

void CurrentScore::OnDeactivate() {
  _currentScoreSubscriber.Dispose();
}

std::string CurrentScore::GenerateText(int32_t score) const {
  // 7 becomes "07", while 10 and 100 stay as they are.
  return scoreTextPrefix + (score < 10 ? "0" : "") + std::to_string(score);
}

void CurrentScore::HandleOnCurrentScoreChanged(int32_t score) {
  Write(std::to_string(score));
}

void CurrentScore::Write(const std::string& text) {
  if (_sceneText != nullptr) {
    _sceneText->text = text;
  } else {
    _text->text = text;
  }
}

}  // namespace hoopcraft
