/*
 * Turns ball events into a short animated word. Contacts between a throw and its result are
 * collected per ball in _touched, and the result event looks the ball up there, forgets it and
 * shows the word. Show and Hide share the text and the start position, and each word begins by
 * undoing what is left of the previous one.
 */
#include "ui/shot_callout.h"

#include <stdexcept>

#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

using platform::GameObject;

void ShotCallout::OnLoad() {
  _text = Owner().GetComponent<platform::TextMesh>();
  if (_text == nullptr)
    throw std::logic_error("ShotCallout on '" + Owner().Path() + "' has no TextMesh");
  _start = Owner().GetTransform().LocalPosition();
  _text->text.clear();
}

void ShotCallout::OnActivate() {
  // A ball may be thrown again, so contacts from its earlier flight must not count against a
  // swish.
  UntilDeactivated(onShoot->Observe([this](GameObject* ball) { _touched.erase(ball); }));
  const auto touched = [this](GameObject* ball) { _touched.insert(ball); };
  UntilDeactivated(onBallHitToTheRim->Observe(touched));
  UntilDeactivated(onBallHitToTheBackboard->Observe(touched));
  UntilDeactivated(onScoredTheShot->Observe([this](GameObject* ball) {
    // The word has to be worked out before the ball is erased; the other way round every basket
    // would be a swish.
    const std::string word = WordForBasket(ball);
    _touched.erase(ball);
    Show(word, word == kSwish ? swishColor : basketColor);
  }));
  UntilDeactivated(onMissedTheShot->Observe([this](GameObject* ball) {
    _touched.erase(ball);
    Show(kMiss, missColor);
  }));
}

void ShotCallout::OnDeactivate() {
  _touched.clear();
  Hide();
}

std::string ShotCallout::WordForBasket(const GameObject* ball) const {
  return _touched.contains(ball) ? kBasket : kSwish;
}

void ShotCallout::Show(const std::string& word, glm::vec4 color) {
  // Stops the old rise and fade, which would otherwise go on moving and fading the new word.
  Hide();
  _text->text = word;
  // This also brings back the alpha that an earlier fade took to zero.
  _text->color = color;
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr) return;
  GameObject& object = Owner();
  // The rise spans both phases: with 1.0 and 0.3 seconds it lasts 1.3, and the fade, delayed by
  // 1.0, ends with it.
  tweens->Move(object, _start + glm::vec3(0, rise, 0), showSeconds + fadeSeconds,
               platform::TweenSpace::Local);
  platform::TextMesh* text = _text;
  tweens
      ->To<float>(
          object, [text] { return text->color.a; }, [text](float alpha) { text->color.a = alpha; },
          0.0f, fadeSeconds)
      .SetDelay(showSeconds)
      .OnComplete([text] { text->text.clear(); });
}

void ShotCallout::Hide() {
  // Tweens are killed before the position is reset, or a running one could move the object off
  // again.
  if (auto* tweens = GetEngine().Service<platform::TweenService>()) tweens->KillTarget(Owner());
  Owner().GetTransform().SetLocalPosition(_start);
  _text->text.clear();
}

}  // namespace hoopcraft
