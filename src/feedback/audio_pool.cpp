/*
 * Makes audio players on demand as components of one owner object and finds them again by clip
 * pointer.
 */
#include "feedback/audio_pool.h"

#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"

namespace hoopcraft::Helpers {

AudioPool::AudioPool(platform::GameObject& owner) : _owner(owner.Ref()) {}

void AudioPool::AddToPool(const platform::AudioClip* clip) {
  if (_pool.count(clip) > 0) return;
  platform::GameObject* owner = _owner.Get();
  if (owner == nullptr) throw std::logic_error("the audio pool's owner is gone");
  auto& player = owner->AddComponent<platform::AudioSource>(clip);
  player.playOnAwake = false;
  _pool.emplace(clip, &player);
}

// Adding does nothing for a known clip, so the lookup cannot miss, and only a clip's first use
// needs the owner alive.
platform::AudioSource& AudioPool::GetFromPool(const platform::AudioClip* clip) {
  AddToPool(clip);
  return *_pool.at(clip);
}

}  // namespace hoopcraft::Helpers
