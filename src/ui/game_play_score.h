#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"

namespace hoopcraft {

namespace platform {
class TextMesh;
class Transform;
}  // namespace platform

// The score as 3D text in the court, punched on every change; a punch still running is cut
// short and rewound first, so quick baskets never pile their punches up. It listens from
// before its first frame until it is destroyed, and writes nothing before the first change.
// Its object carries the TextMesh.
// Service used: platform::TweenService (the punch; skipped when the engine has none).
class GamePlayScore : public platform::ComponentOf<GamePlayScore> {
 public:
  glm::vec3 punchScale{0.1f};
  float duration = 1;
  // The change channel of `currentScore`.
  platform::EventChannel<int32_t>* onCurrentScoredChanged = nullptr;

  void OnStart() override;
  void OnDestroy() override;

  void HandleOnCurrentScoreChanged(int32_t score);

 private:
  platform::TextMesh* _text = nullptr;
  platform::Transform* _transform = nullptr;
  bool _registered = false;
};

}  // namespace hoopcraft
