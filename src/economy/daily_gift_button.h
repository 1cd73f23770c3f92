#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "platform/scene/component.h"

namespace hoopcraft {

namespace platform {
class Button;
class GameObject;
class Image;
class LocalNotifications;
}  // namespace platform

// The daily gift's button on the main menu. It shows whether a gift is due: interactable, in
// `activeIconColor`, with the alert badge, or not interactable in `passiveIconColor`; the look
// is refreshed each time the button becomes active (the gift panel hides the main menu while
// it is open, so the button comes back refreshed). It also keeps the gift's reminders: while
// the app is in the background four reminders are pending, and they are cancelled when it
// comes back, when the button becomes active and when it first loads.
//
// A gift is due once `dailyGiftPeriod` hours have passed since the last collection
// ("LastDailyGiftTime", local seconds; 0, so at once, for a new player), by the engine's local
// clock. The button's own click does nothing: the scene opens the panel.
//
// Its object has the Button and the children "Icon" (an Image) and "Alert".
// Services used: platform::PersistentStore (required), platform::LocalNotifications (the
// reminders are skipped without it), platform::ServicesRuntime (started first when there is
// one).
class DailyGiftButton : public platform::ComponentOf<DailyGiftButton> {
 public:
  static inline const std::string kTitle{"Daily Gift"};
  static inline const std::string kBody{"Your daily gift is ready, let's collect now! \U0001F3C0"};
  static inline const std::string kCategory{"notification.category.dailygift"};

  // Hours between gifts (content keeps it within 1 … 8760, so the seconds fit 32 bits).
  int32_t dailyGiftPeriod = 24;
  glm::vec4 activeIconColor{1, 1, 1, 1};
  glm::vec4 passiveIconColor{1, 1, 1, 0.45f};

  void OnLoad() override;
  void OnActivate() override;

  // The local time at which the next gift is due.
  int64_t NextDailyGiftTimeInSeconds(int32_t period) const;
  bool HasDailyGift(int32_t period) const;
  // Seconds until the next gift; 0 when one is due.
  int64_t NextDailyGiftDelayInSeconds(int32_t period) const;

  void SyncDailyGift();
  void ScheduleDailyGiftNotifications();
  void ClearDailyGiftNotifications();
  void HandleOnDailyGiftButtonClicked();

 private:
  int64_t Now() const;
  platform::LocalNotifications* Notifications() const;
  void HandleAppPause(bool paused);

  platform::Button* _button = nullptr;
  platform::Image* _buttonIcon = nullptr;
  platform::GameObject* _alert = nullptr;
  bool _inBackground = false;
};

}  // namespace hoopcraft
