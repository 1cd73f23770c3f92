#pragma once

#include "platform/shared/signal.h"

namespace hoopcraft::platform {

// A control's listener list (a button's onClick, a toggle's onValueChanged). A copy of the
// control (Instantiate) starts with no listeners: listeners belong to the components that
// registered them, not to the copy.
template <class... Args>
class UiEvent : public Signal<Args...> {
 public:
  UiEvent() = default;
  UiEvent(const UiEvent& /*unused*/) : Signal<Args...>() {}
  UiEvent& operator=(const UiEvent&) = delete;
};

}  // namespace hoopcraft::platform
