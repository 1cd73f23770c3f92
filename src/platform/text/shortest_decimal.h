#pragma once

namespace hoopcraft::platform {

// The float as the double of its shortest decimal spelling: 0.45f gives 0.45, not
// 0.44999998807907104, so that a record or an answer shows the number that was written.
// Infinities and NaN come back as they are.
double ShortestDecimal(float value);

}  // namespace hoopcraft::platform
