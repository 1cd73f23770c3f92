#pragma once

#include "platform/scene/component.h"

namespace hoopcraft::platform {

// Marks a panel for the keyboard: the keys act on the controls inside the scope drawn on top
// (see UiFocus), so that a key never presses a button of a panel hidden under another.
class FocusScope : public ComponentOf<FocusScope> {};

}  // namespace hoopcraft::platform
