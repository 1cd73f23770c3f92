/*
 * Keeps a label in step with the balance variable. Every write goes through Show, which records
 * the number in _shown, and that record is where the next count-up starts.
 */
#include "economy/coin_text.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/app/engine.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/text_label.h"

namespace hoopcraft {

void CoinText::OnLoad() {
  _text = Owner().GetComponent<platform::TextLabel>();
  if (_text == nullptr) {
    throw std::logic_error("CoinText on '" + Owner().Path() + "' has no text label");
  }
  UntilDestroyed(coinCount->Observe([this](int32_t count) { HandleOnCoinCountChanged(count); }));
  Show(coinCount->Value());
}

void CoinText::HandleOnCoinCountChanged(int32_t /*count*/) {
  const int32_t target = coinCount->Value();
  // A count-up still running would keep writing its old target over the new one.
  _countUp.Kill();
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr || countUpSeconds <= 0 || target <= _shown) {
    Show(target);
    return;
  }
  // Starting from the label's number keeps a rise in mid-count smooth: at 12 on the way to 15, a
  // new balance of 16 counts from 12 to 16.
  const auto from = static_cast<float>(_shown);
  _countUp = tweens->To<float>(
      Owner(), [from] { return from; },
      [this](float value) { Show(static_cast<int32_t>(std::lround(value))); },
      static_cast<float>(target), countUpSeconds);
  // The last write is the balance itself, not a rounding of it.
  _countUp.OnComplete([this, target] { Show(target); });
}

void CoinText::Show(int32_t value) {
  _shown = value;
  _text->text = std::to_string(value);
}

}  // namespace hoopcraft
