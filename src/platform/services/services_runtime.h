#pragma once

#include <string_view>
#include <vector>

#include "platform/app/engine.h"

namespace hoopcraft::platform {

// The mobile-services runtime: it carries the services that start with the app (the interstitial
// adverts; the local notifications when the game has them). A carried service joins the runtime
// when it is installed and starts when the runtime is initialised, or at once if it already is.
//
// Carried services are engine services installed after the runtime; the runtime only refers to
// them.
class ServicesRuntime : public EngineService {
 public:
  class Carried {
   public:
    virtual ~Carried() = default;
    virtual std::string_view ServiceName() const = 0;
    virtual bool IsRunning() const = 0;
    virtual void StartService() = 0;
  };

  explicit ServicesRuntime(Engine& engine) : _engine(engine) {}

  void Carry(Carried& service);
  // In the order they joined.
  const std::vector<Carried*>& Services() const { return _services; }

  bool IsInitialized() const { return _initialized; }
  // Starts every carried service that is not running yet (logged).
  void Initialize();

 private:
  Engine& _engine;
  std::vector<Carried*> _services;
  bool _initialized = false;
};

}  // namespace hoopcraft::platform
