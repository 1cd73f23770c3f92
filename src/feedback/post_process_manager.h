#pragma once

#include "platform/scene/component.h"

namespace hoopcraft::platform {
struct Bloom;
struct PostProcessProfile;
}  // namespace hoopcraft::platform

namespace hoopcraft {

// Switches the bloom off where it costs too much: when first loaded it takes the profile of the
// post-processing volume on its own object and that profile's bloom, and in the low-graphics
// mode (--graphics low, and every GLES build) turns the bloom off. Otherwise the bloom stays as
// the scene set it.
class PostProcessManager : public platform::ComponentOf<PostProcessManager> {
 public:
  // A missing volume on the object is a set-up error (std::logic_error).
  void OnLoad() override;

 private:
  platform::PostProcessProfile* _volumeProfile = nullptr;
  platform::Bloom* _bloom = nullptr;
};

}  // namespace hoopcraft
