#include "blockers/i_blocker.h"

namespace hoopcraft::Abstracts {

platform::Subscription IBlocker::ObserveActionComplete(std::function<void()> handler) {
  auto inner =
      std::make_shared<platform::Subscription>(_onActionComplete->Observe(std::move(handler)));
  return platform::Subscription(
      [signal = _onActionComplete, inner = std::move(inner)] { inner->Dispose(); });
}

void IBlocker::RaiseActionComplete() {
  // Held here too: a handler may destroy this blocker while the signal still runs.
  const std::shared_ptr<platform::Signal<>> signal = _onActionComplete;
  signal->Raise();
}

}  // namespace hoopcraft::Abstracts
