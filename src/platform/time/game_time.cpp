/*
 * Steps frame time, applying the scale in force when the frame starts. Scale changes are stored
 * before the listener runs, and negative scales count as 0.
 */
#include "platform/time/game_time.h"

#include <utility>

namespace hoopcraft::platform {

void GameTime::SetTimeScale(float scale) {
  if (scale < 0) scale = 0;
  if (scale == _timeScale) return;
  const float previous = std::exchange(_timeScale, scale);
  if (_onTimeScale) _onTimeScale(scale, previous);
}

void GameTime::BeginFrame(float unscaledSeconds) {
  ++_frameCount;
  _unscaledDeltaTime = unscaledSeconds;
  _deltaTime = unscaledSeconds * _timeScale;
  _unscaledTime += unscaledSeconds;
  _time += _deltaTime;
}

}  // namespace hoopcraft::platform
