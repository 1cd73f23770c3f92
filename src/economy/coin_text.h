#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween.h"

namespace hoopcraft::platform {
class TextLabel;
}

namespace hoopcraft {

// Shows the coin balance in the text label on its object, as a plain number. It shows the
// balance when it loads and follows every change; a rise counts up to the new balance over
// `countUpSeconds`, so that coins being paid are seen arriving (a drop shows at once).
class CoinText : public platform::ComponentOf<CoinText> {
 public:
  platform::Variable<int32_t>* coinCount = nullptr;
  // 0: every change shows at once.
  float countUpSeconds = 0.6f;

  void OnLoad() override;

  // Shows the variable's current value, whatever `count` says.
  void HandleOnCoinCountChanged(int32_t count);

  // The number on the label now.
  int32_t Shown() const { return _shown; }

 private:
  void Show(int32_t value);

  platform::TextLabel* _text = nullptr;
  int32_t _shown = 0;
  platform::Tween _countUp;
};

}  // namespace hoopcraft
