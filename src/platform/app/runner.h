#pragma once

#include <cmath>
#include <functional>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

// The headless main loop: every frame lasts exactly 1/60 s.
class Runner {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  explicit Runner(Engine& engine) : _engine(engine) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) _engine.StepFrame(kFrameSeconds);
  }
  // ⌈seconds × 60⌉ frames.
  void RunSeconds(double seconds) { Step(FramesFor(seconds)); }
  // Steps until `done` holds after a frame, or `maxSeconds` of frames have run; true if met.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const int limit = FramesFor(maxSeconds);
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  static int FramesFor(double seconds) {
    // The small slack keeps 0.5 s at 30 frames despite binary rounding.
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-9));
  }

 private:
  Engine& _engine;
};

}  // namespace hoopcraft::platform
