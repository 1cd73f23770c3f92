#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

namespace platform {
class GameObject;
}

// Shows an object (its `target`, usually a child of this component's object) exactly while a
// switch is on, from activation on and at every change: a cue that only some players ask for.
class ShownWhile : public platform::ComponentOf<ShownWhile> {
 public:
  platform::ObjectRef target;
  platform::Variable<bool>* condition = nullptr;

  void Show(platform::GameObject& shown, platform::Variable<bool>* on);

  void OnActivate() override;

 private:
  void Apply(bool on) const;
};

}  // namespace hoopcraft
