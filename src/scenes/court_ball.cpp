/*
 * Chooses the throwable for a court as it becomes active, from the saved index, and publishes the
 * choice through the shared variables.
 */
#include "scenes/court_ball.h"

#include "core/constants/data_keys.h"
#include "economy/reward_index.h"
#include "platform/app/engine.h"
#include "platform/storage/persistent_store.h"

namespace hoopcraft {

void CourtBall::OnActivate() {
  const int32_t index = UnlockedIndex();
  if (currentRewardObjectIndex != nullptr) currentRewardObjectIndex->SetValue(index);
  shootingObject->SetValue(index > 0 ? rewardObjects->Get(index) : ball);
}

int32_t CourtBall::UnlockedIndex() const {
  auto* store = GetEngine().Service<platform::PersistentStore>();
  // Zero also stands for nothing to look up, so OnActivate calls rewardObjects->Get only when the
  // list exists and has entries; otherwise the court's own ball is used.
  if (store == nullptr || rewardObjects == nullptr || rewardObjects->Count() == 0) return 0;
  const int32_t saved = store->LoadInt(Constants::DataKeys::CurrentRewardObjectIndex, 0);
  const int32_t index = UsableRewardIndex(saved, rewardObjects->Count());
  if (index != saved) {
    GetEngine().Log().Warning(
        "the saved throwable {} is not among the {} of this content; throwing the last one and "
        "keeping the save",
        saved, rewardObjects->Count());
  }
  return index;
}

}  // namespace hoopcraft
