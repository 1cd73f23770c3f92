#pragma once

#include "platform/shared/asset.h"
#include "platform/shared/signal.h"

namespace hoopcraft::platform {

// A named channel that components raise and listen to. EventChannel<void> carries no payload.
template <class T>
class EventChannel : public Asset, public Signal<const T&> {};

template <>
class EventChannel<void> : public Asset, public Signal<> {};

}  // namespace hoopcraft::platform
