#pragma once

#include <glm/glm.hpp>
#include <set>
#include <string>

#include "platform/scene/component.h"
#include "platform/shared/event_channel.h"

namespace hoopcraft {

namespace platform {
class GameObject;
class TextMesh;
}  // namespace platform

// A word over the hoop after each throw: "+1" for a basket, "SWISH" for one that touched
// neither the rim nor the backboard, "MISS" for a miss. It rises a little for `showSeconds`,
// then fades out over `fadeSeconds`; the next throw's word replaces it at once. It hears the
// throws while its court is in play.
//
// Its object carries the TextMesh; where the object stands when it loads is where each word
// starts. Service used: platform::TweenService (the rise and the fade; without it the word
// simply stays).
class ShotCallout : public platform::ComponentOf<ShotCallout> {
 public:
  static inline const std::string kBasket{"+1"};
  static inline const std::string kSwish{"SWISH"};
  static inline const std::string kMiss{"MISS"};

  float showSeconds = 1.0f;
  float fadeSeconds = 0.3f;
  float rise = 0.25f;
  // Dark enough to read on a white board and a pale sky alike.
  glm::vec4 basketColor{0.11f, 0.17f, 0.33f, 1};
  glm::vec4 swishColor{1.0f, 0.48f, 0.1f, 1};
  glm::vec4 missColor{0.9f, 0.22f, 0.27f, 1};
  platform::EventChannel<platform::GameObject*>* onShoot = nullptr;
  platform::EventChannel<platform::GameObject*>* onScoredTheShot = nullptr;
  platform::EventChannel<platform::GameObject*>* onMissedTheShot = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheRim = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheBackboard = nullptr;

  void OnLoad() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The word a basket earns.
  std::string WordForBasket(const platform::GameObject* ball) const;

 private:
  void Show(const std::string& word, glm::vec4 color);
  void Hide();

  platform::TextMesh* _text = nullptr;
  glm::vec3 _start{0};
  // Balls in the air that have touched the rim or the board since they were thrown.
  std::set<const platform::GameObject*> _touched;
};

}  // namespace hoopcraft
