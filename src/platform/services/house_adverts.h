#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/object_ref.h"
#include "platform/services/interstitial_ads.h"
#include "platform/services/services_runtime.h"
#include "platform/shared/subscription.h"

namespace hoopcraft::platform {

class GameObject;

// The desktop's interstitial adverts: full-screen cards that the game makes about its own
// features, shown over everything, kept across scene loads.
//
// - An advert loads once the services runtime has started this service, and again after each
//   one closes: it is ready `loadSeconds` later.
// - While it shows, a countdown of `closeAfterSeconds` runs in the corner; then the close
//   button ("HouseAdvert/Close") appears, and it or Escape closes the advert. The advert is the
//   keys' panel on top (a FocusScope drawn over everything): no key reaches the game under it.
// - Closing always delivers the completion, on the main loop.
// - Its own times count the unscaled frame time: the game sets the time scale to 0 while an
//   advert shows.
// Recorded as kind "advert": "loaded", "shown" (with the card), "closed" (with how).
class HouseAdverts : public InterstitialAds, public ServicesRuntime::Carried {
 public:
  static constexpr std::string_view kRootName = "HouseAdvert";
  static constexpr std::string_view kNetwork = "house";
  static constexpr std::string_view kPlacement = "interstitial";

  struct Options {
    double loadSeconds = 1.5;
    double closeAfterSeconds = 5;
    // Above the game's screens and the splash.
    int sortOrder = 1000;
  };
  // Fills `card`, an element covering the screen (a 1080×1920 portrait canvas), and returns a
  // short name of what it shows, for the record.
  using CardMaker = std::function<std::string(GameObject& card)>;

  explicit HouseAdverts(Engine& engine) : HouseAdverts(engine, Options{}) {}
  HouseAdverts(Engine& engine, Options options);
  ~HouseAdverts() override;

  void SetCardMaker(CardMaker maker) { _cardMaker = std::move(maker); }

  bool IsInterstitialReady() const override { return _running && _loaded && !_showing; }
  void ShowInterstitial() override;
  bool IsShowing() const override { return _showing; }

  std::string_view ServiceName() const override { return "adverts"; }
  bool IsRunning() const override { return _running; }
  void StartService() override;

  // Whether the close button is out (the countdown has ended).
  bool CanClose() const { return _showing && _closeLeft <= 0; }

 private:
  void Tick(float unscaledSeconds);
  // The overlay with the maker's card; the card's name.
  std::string BuildOverlay();
  void ShowCountdown();
  void HandleCloseClicked();
  void Close(std::string_view by);
  void StartLoading();

  Engine& _engine;
  Options _options;
  CardMaker _cardMaker;
  bool _running = false;
  bool _loaded = false;
  bool _showing = false;
  double _loadLeft = 0;
  double _closeLeft = 0;
  ObjectRef _overlay;
  ObjectRef _countdown;
  ObjectRef _close;
  Subscription _frames;
};

}  // namespace hoopcraft::platform
