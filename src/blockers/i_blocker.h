#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/shared/signal.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::Abstracts {

// An obstacle that the blocker manager sets off: it is told how many blocks to perform and how
// long to wait before each one after the first, started, and reports when its action is over.
class IBlocker {
 public:
  virtual ~IBlocker() = default;

  // Starts an action now.
  virtual void StartBlocking() = 0;
  // Ends the action now and reports its completion.
  virtual void StopBlocking() = 0;
  // Seconds of one block's movement.
  virtual float GetActionLength() = 0;
  // Settings for the next action.
  virtual void SetActionSettings(int32_t blockCount, float waitBeforeEachBlock) = 0;
  // An action has begun and not yet reported its completion.
  virtual bool IsBlocking() const = 0;

  // onActionComplete: the handler runs each time an action ends, until the subscription is
  // disposed. The subscription may outlive the blocker (disposing it then is harmless).
  [[nodiscard]] platform::Subscription ObserveActionComplete(std::function<void()> handler);

 protected:
  IBlocker() = default;
  // A copy (a blocker copied with its object) starts with no subscribers of its own.
  IBlocker(const IBlocker& /*unused*/) {}
  IBlocker& operator=(const IBlocker&) = delete;

  // Raises onActionComplete; nothing happens when nobody subscribed.
  void RaiseActionComplete();

 private:
  // Shared with the subscriptions, so that one disposed after the blocker is gone finds it.
  std::shared_ptr<platform::Signal<>> _onActionComplete = std::make_shared<platform::Signal<>>();
};

}  // namespace hoopcraft::Abstracts
