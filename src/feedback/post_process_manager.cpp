/*
 * Finds the bloom settings through the volume on its own object and, once at load, switches them
 * off for low graphics.
 */
#include "feedback/post_process_manager.h"

#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/app/graphics.h"
#include "platform/render/post_process_volume.h"

namespace hoopcraft {

void PostProcessManager::OnLoad() {
  const auto* volume = Owner().GetComponent<platform::PostProcessVolume>();
  if (volume == nullptr || volume->profile == nullptr) {
    throw std::logic_error("PostProcessManager on '" + Owner().Path() +
                           "' finds no post-processing volume with a profile on its object");
  }
  // Both pointers only borrow: the volume's profile owns the bloom, so neither may be used after
  // that profile is gone.
  _volumeProfile = volume->profile.get();
  _bloom = &_volumeProfile->bloom;
  const auto* settings = GetEngine().Service<platform::GraphicsSettings>();
  if (settings != nullptr && settings->LowGraphics()) _bloom->active = false;
}

}  // namespace hoopcraft
