#pragma once

#include <string>

#include "platform/app/engine.h"
#include "platform/shared/signal.h"

namespace hoopcraft::platform {

// The interstitial advert service the game uses: whether an advert is ready, show it, and hear
// when it is over. Backends: the desktop's house adverts (HouseAdverts); a phone build puts an
// ad network behind the same operations. Install a backend as this type:
//
//   engine.SetService<InterstitialAds>(std::make_unique<HouseAdverts>(engine));
class InterstitialAds : public EngineService {
 public:
  // (ad network, placement) of the advert that ended.
  using Completion = Signal<const std::string&, const std::string&>;

  virtual bool IsInterstitialReady() const = 0;
  // Shows the ready advert; without one it does nothing (logged).
  virtual void ShowInterstitial() = 0;
  virtual bool IsShowing() const = 0;

  // Raised on the main loop once the advert shown has been closed.
  Completion& InterstitialCompleted() { return _completed; }

 protected:
  Completion _completed;
};

}  // namespace hoopcraft::platform
