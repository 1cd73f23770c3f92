#pragma once

#include <map>

#include "platform/scene/object_ref.h"

namespace hoopcraft {

namespace platform {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace platform

namespace Helpers {

// One audio player per clip, made on first use as a component of the owner object (with its
// automatic start off) and kept for as long as the owner lives.
class AudioPool {
 public:
  explicit AudioPool(platform::GameObject& owner);

  // Adds a player for the clip unless the pool has one.
  void AddToPool(const platform::AudioClip* clip);
  // The clip's player, made if it is the clip's first use.
  platform::AudioSource& GetFromPool(const platform::AudioClip* clip);

  // The players by clip; they belong to the owner object.
  const std::map<const platform::AudioClip*, platform::AudioSource*>& Pool() const { return _pool; }

 private:
  platform::ObjectRef _owner;
  std::map<const platform::AudioClip*, platform::AudioSource*> _pool;
};

}  // namespace Helpers
}  // namespace hoopcraft
