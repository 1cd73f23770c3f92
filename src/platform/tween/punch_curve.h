#pragma once

namespace hoopcraft::platform {

// The shape of a punch: a damped oscillation about rest, as a multiple of the punch vector.
//
// It starts at rest, swings out to the full punch, then back and forth `vibrato` times in all,
// each peak smaller than the one before by 1/vibrato of the punch, and comes back to rest
// exactly at the end. The peaks on the far side of rest are scaled by `elasticity` (0 … 1):
// with 1 the swings are symmetric, with 0 the punch never goes past rest. The swings share the
// time equally and ease in and out of each peak, so there is no jerk at the turning points.
class PunchCurve {
 public:
  // vibrato < 1 counts as 1; elasticity is clamped to 0 … 1.
  PunchCurve(int vibrato, float elasticity);

  // The offset multiple at progress `t` (0 … 1; outside it, rest).
  float Evaluate(float t) const;
  // Signed height of peak `k` (1 … vibrato); 0 for the rest points 0 and vibrato + 1.
  float Peak(int k) const;
  int Vibrato() const { return _vibrato; }

 private:
  int _vibrato;
  float _elasticity;
};

}  // namespace hoopcraft::platform
