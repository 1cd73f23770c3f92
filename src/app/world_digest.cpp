/*
 * Folds the state of play into one 64-bit number, so that two runs can be compared moment by
 * moment without storing their worlds. Of walks the object trees depth first, each parent before
 * its children, then adds the game state and the counters; the other two digest a single ball.
 */
#include "app/world_digest.h"

#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/shared/variable.h"
#include "platform/text/digest.h"

namespace hoopcraft {

namespace {

void AddPose(platform::Digest& digest, const platform::GameObject& object) {
  const platform::Transform& transform = object.GetTransform();
  digest.AddValue(transform.Position());
  digest.AddValue(transform.Rotation());
  if (const auto* body = object.GetComponent<platform::RigidBody>()) {
    digest.AddValue(body->Velocity());
    digest.AddValue(body->AngularVelocity());
  }
}

// Returning here leaves out the whole subtree, which is why checking each object's own active flag
// is enough. An object without a collider adds nothing itself, but its children are still visited.
void AddTree(platform::Digest& digest, const platform::GameObject& object) {
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (object.GetComponent<platform::Collider>() != nullptr) {
    digest.Add(object.Name());
    AddPose(digest, object);
  }
  for (const auto& child : object.Children()) AddTree(digest, *child);
}

template <class T>
void AddVariable(platform::Digest& digest, platform::Engine& engine, const char* name) {
  digest.AddValue(engine.Assets().Get<platform::Variable<T>>(name).Value());
}

}  // namespace

uint64_t WorldDigest::Of(platform::Engine& engine) {
  platform::Digest digest;
  for (const auto& root : engine.Roots()) AddTree(digest, *root);
  digest.Add(engine.Assets().Get<platform::Variable<std::string>>("gameState").Value());
  for (const char* counter : {"scoredShootCountInCurrentLevel", "missedShootCountInCurrentLevel",
                              "allShootCountInOneLevel"}) {
    AddVariable<int32_t>(digest, engine, counter);
  }
  AddVariable<float>(digest, engine, "requiredShootingPercentage");
  return digest.Value();
}

uint64_t WorldDigest::OfThrow(platform::Engine& engine, const platform::GameObject& ball) {
  platform::Digest digest;
  // The ball goes in directly, without AddTree's checks, so its name and whether it is active play
  // no part.
  AddPose(digest, ball);
  AddVariable<float>(digest, engine, "requiredShootingPercentage");
  return digest.Value();
}

uint64_t WorldDigest::OfResult(const platform::GameObject& ball) {
  platform::Digest digest;
  AddPose(digest, ball);
  return digest.Value();
}

}  // namespace hoopcraft
