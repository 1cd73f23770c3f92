#include "economy/daily_gift_button.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "core/constants/data_keys.h"
#include "platform/scene/game_object.h"
#include "platform/services/local_notifications.h"
#include "platform/services/services_runtime.h"
#include "platform/storage/persistent_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace hoopcraft {
namespace {

constexpr int64_t kDay = 86400;

platform::GameObject& ChildOf(platform::GameObject& owner, const char* name) {
  platform::GameObject* child = owner.FindChild(name);
  if (child == nullptr) {
    throw std::logic_error("DailyGiftButton on '" + owner.Path() + "' has no child '" + name + "'");
  }
  return *child;
}

}  // namespace

void DailyGiftButton::OnLoad() {
  // The runtime carries the notifications: started, it starts them.
  auto* runtime = GetEngine().Service<platform::ServicesRuntime>();
  if (runtime != nullptr && !runtime->IsInitialized()) runtime->Initialize();
  if (platform::LocalNotifications* notifications = Notifications()) {
    if (!notifications->IsInitialized()) notifications->Initialize();
  }
  ClearDailyGiftNotifications();
  // The reminders follow the app to the background and back whether or not the main menu is
  // on screen then: in play, the pause card takes the main menu's place as the app goes.
  UntilDestroyed(
      GetEngine().AppPauseChanged().Observe([this](bool paused) { HandleAppPause(paused); }));
}

void DailyGiftButton::OnActivate() {
  _alert = &ChildOf(Owner(), "Alert");
  _button = Owner().GetComponent<platform::Button>();
  if (_button == nullptr) {
    throw std::logic_error("DailyGiftButton on '" + Owner().Path() + "' has no Button");
  }
  _buttonIcon = ChildOf(Owner(), "Icon").GetComponent<platform::Image>();
  if (_buttonIcon == nullptr) {
    throw std::logic_error("the daily gift's icon under '" + Owner().Path() + "' has no Image");
  }
  UntilDeactivated(_button->onClick.Observe([this] { HandleOnDailyGiftButtonClicked(); }));
  SyncDailyGift();
  ClearDailyGiftNotifications();
}

int64_t DailyGiftButton::NextDailyGiftTimeInSeconds(int32_t period) const {
  auto& store = *GetEngine().Service<platform::PersistentStore>();
  return store.LoadInt64(Constants::DataKeys::LastDailyGiftTime, 0) +
         static_cast<int64_t>(period) * 3600;
}

bool DailyGiftButton::HasDailyGift(int32_t period) const {
  return Now() >= NextDailyGiftTimeInSeconds(period);
}

int64_t DailyGiftButton::NextDailyGiftDelayInSeconds(int32_t period) const {
  return std::max<int64_t>(0, NextDailyGiftTimeInSeconds(period) - Now());
}

void DailyGiftButton::SyncDailyGift() {
  const bool due = HasDailyGift(dailyGiftPeriod);
  _button->interactable = due;
  _buttonIcon->color = due ? activeIconColor : passiveIconColor;
  _alert->SetActive(due);
}

void DailyGiftButton::ScheduleDailyGiftNotifications() {
  platform::LocalNotifications* notifications = Notifications();
  if (notifications == nullptr) return;
  const int64_t d = NextDailyGiftDelayInSeconds(dailyGiftPeriod);
  // The first reminder when the gift comes due (a day on if it is due already), three more 2,
  // 5 and 10 days after the first.
  const std::array<int64_t, 4> delays =
      HasDailyGift(dailyGiftPeriod)
          ? std::array<int64_t, 4>{d + kDay, d + 3 * kDay, d + 6 * kDay, d + 11 * kDay}
          : std::array<int64_t, 4>{d, d + 2 * kDay, d + 5 * kDay, d + 10 * kDay};
  for (const int64_t delay : delays) {
    notifications->Schedule(Now() + delay, {kTitle, kBody, kCategory});
  }
}

void DailyGiftButton::ClearDailyGiftNotifications() {
  platform::LocalNotifications* notifications = Notifications();
  if (notifications == nullptr || !notifications->IsInitialized()) return;
  // The answer comes later: it must not reach this component, which may be gone by then.
  notifications->ListPending([notifications](std::vector<platform::NotificationRequest> pending) {
    for (const platform::NotificationRequest& request : pending) {
      if (request.content.categoryId == kCategory) notifications->Cancel(request.id);
    }
  });
}

void DailyGiftButton::HandleOnDailyGiftButtonClicked() {}

int64_t DailyGiftButton::Now() const {
  return GetEngine().LocalClock().NowLocalSeconds();
}

platform::LocalNotifications* DailyGiftButton::Notifications() const {
  return GetEngine().Service<platform::LocalNotifications>();
}

void DailyGiftButton::HandleAppPause(bool paused) {
  // Going to the background twice in a row (the window minimised, then hidden) is one absence.
  if (paused == _inBackground) return;
  _inBackground = paused;
  if (paused) {
    ScheduleDailyGiftNotifications();
  } else {
    ClearDailyGiftNotifications();
  }
}

}  // namespace hoopcraft
