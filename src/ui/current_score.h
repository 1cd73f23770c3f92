#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/subscription.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class TextLabel;
class TextMesh;
}  // namespace platform

// The score (baskets since the game scene loaded) on a label of its object: its 3D text when
// it has one, else its text label. Opening, it writes the prefix and at least two digits
// ("07"); each change after that writes the bare number.
class CurrentScore : public platform::ComponentOf<CurrentScore> {
 public:
  std::string scoreTextPrefix;
  platform::Variable<int32_t>* currentScore = nullptr;

  void OnActivate() override;
  void OnDeactivate() override;

  std::string GenerateText(int32_t score) const;
  void HandleOnCurrentScoreChanged(int32_t score);

 private:
  void Write(const std::string& text);

  platform::Subscription _currentScoreSubscriber;
  platform::TextMesh* _sceneText = nullptr;
  platform::TextLabel* _text = nullptr;
};

}  // namespace hoopcraft
