/*
 * Fills a label from a template it reads once on loading, then rewrites the label from that
 * template on activation and at each change of the level.
 */
#include "ui/level_text.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"

namespace hoopcraft::DefaultNamespace {

void LevelText::OnLoad() {
  _textComponent = Owner().GetComponent<platform::TextLabel>();
  if (_textComponent == nullptr) {
    throw std::logic_error("LevelText on '" + Owner().Path() + "' has no TextLabel");
  }
  // Kept apart because Show overwrites the label, after which its placeholders are gone.
  _text = _textComponent->text;
}

void LevelText::OnActivate() {
  Show(currentLevel->Value());
  UntilDeactivated(currentLevel->Observe([this](int32_t level) { Show(level); }));
}

std::string LevelText::Format(const std::string& text, int32_t level) {
  static constexpr std::string_view kPlace = "{0}";
  const std::string number = fmt::format("{:02d}", level);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(kPlace); at != std::string::npos; at = text.find(kPlace, from)) {
    out.append(text, from, at - from).append(number);
    // The search goes on behind the placeholder in the template, so inserted digits are not
    // scanned. For "LEVEL {0}" and 7, "LEVEL " and "07" are appended and `from` becomes 9, leaving
    // an empty tail.
    from = at + kPlace.size();
  }
  return out.append(text, from, std::string::npos);
}

void LevelText::Show(int32_t level) {
  _textComponent->text = Format(_text, level);
}

}  // namespace hoopcraft::DefaultNamespace
