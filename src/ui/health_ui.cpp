/*
 * Start collects the children into parallel vectors, where one index means the same item
 * throughout, and only then listens. A new miss count picks which items to change; Change records
 * the state, redraws the sprites and animates the tint. The colour-safe switch only needs a
 * redraw, because `_missed` already tells which items are spent.
 */
#include "ui/health_ui.h"

#include <stdexcept>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft {

void HealthUi::OnStart() {
  for (const auto& child : Owner().Children()) {
    auto* sprite = child->GetComponent<platform::SpriteRenderer>();
    if (sprite == nullptr) {
      throw std::logic_error("health item '" + child->Path() + "' has no SpriteRenderer");
    }
    sprite->color = healthDefaultColor;
    _healthItemTransforms.push_back(&child->GetTransform());
    _healthItemSpriteRenderers.push_back(sprite);
    // The item's own sprite is kept so that ShowShapes can put it back after `missedSprite`.
    _itemSprites.push_back(sprite->sprite);
  }
  // Sized before the observers are added, since their handlers index it by item.
  _missed.assign(_healthItemSpriteRenderers.size(), false);
  UntilDestroyed(missedShootCountInOneLevel->Observe(
      [this](int32_t missed) { HandleOnMissedShootCountChanged(missed); }));
  if (isColourSafe != nullptr) {
    UntilDestroyed(isColourSafe->Observe([this](bool /*safe*/) { ShowShapes(); }));
  }
}

void HealthUi::ShowShapes() {
  const bool safe = isColourSafe != nullptr && isColourSafe->Value();
  for (size_t item = 0; item < _healthItemSpriteRenderers.size(); ++item) {
    _healthItemSpriteRenderers[item]->sprite =
        safe && _missed[item] ? missedSprite : _itemSprites[item];
  }
}

void HealthUi::HandleOnMissedShootCountChanged(int32_t missed) {
  if (missed <= 0) {
    // The whole row is restored, so items that were never missed are punched as well.
    for (size_t i = 0; i < _healthItemTransforms.size(); ++i) Change(i, false);
    return;
  }
  // With 5 allowed, the first miss gives index 4 and the fifth gives 0; a sixth gives -1 and is
  // dropped. Only the item of this count changes, so the row relies on misses arriving one by one.
  const int64_t index = static_cast<int64_t>(allowedMissingShootCount->Value()) - missed;
  if (index < 0 || index >= static_cast<int64_t>(_healthItemTransforms.size())) return;
  Change(static_cast<size_t>(index), true);
}

void HealthUi::Change(size_t item, bool missed) {
  _missed[item] = missed;
  ShowShapes();
  const glm::vec4 color = missed ? healthMissedColor : healthDefaultColor;
  auto* tweens = GetEngine().Service<platform::TweenService>();
  if (tweens == nullptr) {
    // With no tween service the colour changes at once, without the delay.
    _healthItemSpriteRenderers[item]->color = color;
    return;
  }
  platform::GameObject& object = _healthItemTransforms[item]->Owner();
  tweens->PunchScale(object, glm::vec3(0.1f), 1.0f, 10, 1.0f);
  platform::SpriteRenderer* sprite = _healthItemSpriteRenderers[item];
  tweens
      ->To<glm::vec4>(
          object, [sprite] { return sprite->color; },
          [sprite](glm::vec4 tint) { sprite->color = tint; }, color, kTintDuration)
      .SetDelay(kTintDelay);
}

}  // namespace hoopcraft
