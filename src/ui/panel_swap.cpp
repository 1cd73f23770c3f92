#include "ui/panel_swap.h"

#include <stdexcept>

#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace hoopcraft {

void PanelSwap::OnActivate() {
  auto* button = Owner().GetComponent<platform::Button>();
  if (button == nullptr)
    throw std::logic_error("PanelSwap on '" + Owner().Path() + "' has no Button");
  UntilDeactivated(button->onClick.Observe([this] { Swap(); }));
}

void PanelSwap::Swap() {
  // Showing first: the panel that goes may be this button's own.
  if (show != nullptr) show->SetActive(true);
  if (hide != nullptr) hide->SetActive(false);
}

}  // namespace hoopcraft
