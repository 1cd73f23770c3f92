#pragma once

#include <cstdint>
#include <functional>

namespace hoopcraft::platform {

// Frame time, time scale and frame rate settings of the main loop.
class GameTime {
 public:
  // The frame's scaled duration: the unscaled duration times the time scale.
  float DeltaTime() const { return _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  // Scaled and unscaled time since the run started.
  double Time() const { return _time; }
  double UnscaledTime() const { return _unscaledTime; }
  int64_t FrameCount() const { return _frameCount; }

  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale);

  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
  int VSyncCount() const { return _vSyncCount; }
  void SetVSyncCount(int count) { _vSyncCount = count; }

  // Called with (new, previous) whenever the time scale changes (the recorder listens).
  void SetTimeScaleListener(std::function<void(float, float)> listener) {
    _onTimeScale = std::move(listener);
  }

  // The main loop's step: starts a new frame lasting `unscaledSeconds`.
  void BeginFrame(float unscaledSeconds);

 private:
  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  double _time = 0;
  double _unscaledTime = 0;
  int64_t _frameCount = 0;
  float _timeScale = 1;
  int _targetFrameRate = 60;
  int _vSyncCount = 0;
  std::function<void(float, float)> _onTimeScale;
};

}  // namespace hoopcraft::platform
