/*
 * Joins the layer on capture and leaves it once, with id 0 meaning no offset: a kill keeps the
 * pose, destruction drops it.
 */
#include "platform/tween/offset_tween.h"

namespace hoopcraft::platform {

OffsetTween::~OffsetTween() {
  if (_offsetId != 0) Layer().Leave(_offsetId, false);
}

void OffsetTween::Capture() {
  _offsetId = Layer().Join();
}

void OffsetTween::Show(float blend) {
  Layer().SetOffset(_offsetId, OffsetAt(blend));
}

void OffsetTween::OnKill() {
  if (_offsetId == 0) return;
  Layer().Leave(_offsetId, true);
  _offsetId = 0;
}

}  // namespace hoopcraft::platform
