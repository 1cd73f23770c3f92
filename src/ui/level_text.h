#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class TextLabel;
}

namespace DefaultNamespace {

// A label whose text, as built, is a template: every "{0}" in it stands for the level counted
// over all courts, written with at least two digits ("LEVEL {0}" reads LEVEL 07, LEVEL 123).
// The text label is on the same object.
class LevelText : public platform::ComponentOf<LevelText> {
 public:
  platform::Variable<int32_t>* currentLevel = nullptr;

  void OnLoad() override;
  void OnActivate() override;

  // The template with each "{0}" replaced by the level.
  static std::string Format(const std::string& text, int32_t level);

 private:
  void Show(int32_t level);

  platform::TextLabel* _textComponent = nullptr;
  std::string _text;
};

}  // namespace DefaultNamespace
}  // namespace hoopcraft
