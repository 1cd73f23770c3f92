#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "blockers/hoop_blocker.h"
#include "blockers/human_blocker.h"
#include "platform/animation/animator.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/shared/variable.h"
#include "platform/tween/tween_service.h"

namespace hoopcraft::testing {

// Blockers on their own: an engine with tweens and recording haptics, the shooter's and the
// hoop's positions, and a count of each blocker's completions.
class BlockerFixture : public ::testing::Test {
 protected:
  BlockerFixture() {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    engine.SetService(std::make_unique<platform::Haptics>(engine.Events()));
    engine.SetService(std::make_unique<platform::AudioMixer>(engine.Events()));
  }

  // A defender waiting at `at`, whose "Jump" clip lasts `clipSeconds`.
  HumanBlocker& Defender(const glm::vec3& at = {3, 0, 3}, float clipSeconds = 1) {
    platform::GameObject& object = engine.CreateObject("Defender" + std::to_string(++_made));
    object.GetTransform().SetPosition(at);
    auto clip = std::make_shared<platform::AnimationClip>("Jump", clipSeconds);
    clip->Add("", platform::AnimatedProperty::LocalScale,
              {{0, glm::vec3(1)}, {clipSeconds, glm::vec3(1)}});
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->AddState("Jump", clip);
    object.AddComponent<platform::Animator>(controller);
    object.AddComponent<platform::AudioSource>(&sound).playOnAwake = false;
    auto& blocker = object.AddComponent<HumanBlocker>();
    blocker.shooterPosition = &shooterPosition;
    blocker.hoopPosition = &hoopPosition;
    engine.AwakenNewObjects();
    return blocker;
  }

  // A turning hoop whose board (a box collider) hangs on a child; its first block starts as
  // it comes alive, as every hoop blocker's does.
  HoopBlocker& Hoop(int32_t blockCount = 1) {
    platform::GameObject& object = engine.CreateObject("Turntable" + std::to_string(++_made));
    object.GetTransform().SetLocalEulerAngles({0, 180, 0});
    platform::GameObject& board = engine.CreateObject("Board", &object);
    board.GetTransform().SetLocalPosition({0, 0, 0.4f});
    board.AddComponent<platform::BoxCollider>(glm::vec3(1.8f, 1.0f, 0.05f));
    object.AddComponent<platform::AudioSource>(&sound).playOnAwake = false;
    auto& blocker = object.AddComponent<HoopBlocker>();
    blocker.blockCount = blockCount;
    blocker.isVibrationEnabled = &vibration;
    engine.AwakenNewObjects();
    return blocker;
  }

  // Completions reported by `blocker` from now on.
  const int& Completions(Abstracts::IBlocker& blocker) {
    auto count = std::make_shared<int>(0);
    _counts.push_back(count);
    _subscriptions.push_back(blocker.ObserveActionComplete([count] { ++*count; }));
    return *count;
  }

  void Frames(int frames) { runner.Step(frames); }
  void Seconds(double seconds) { runner.RunSeconds(seconds); }
  // The frames in which `object`'s audio source began to play.
  std::vector<int64_t> SoundsOf(const platform::GameObject& object) {
    std::vector<int64_t> frames;
    for (const auto* event : engine.Events().OfKind("sound")) {
      const auto& fields = *event->fields;
      if (fields["action"] == "play" && fields["source"] == object.Path()) {
        frames.push_back(event->frame);
      }
    }
    return frames;
  }
  static float Yaw(const platform::GameObject& object) {
    return object.GetTransform().EulerAngles().y;
  }

  // Before the engine: its objects, destroyed with it, may still reach them.
  platform::Variable<glm::vec3> shooterPosition{glm::vec3(0)};
  platform::Variable<glm::vec3> hoopPosition{glm::vec3(0, 0, 10)};
  platform::Variable<bool> vibration{true};
  // A tenth of a second of silence: the blockers' sounds are only recorded here.
  platform::AudioClip sound{std::vector<float>(4410, 0.0f)};
  // The game manager's three counters, for a blocker manager.
  platform::Variable<int32_t> all{0};
  platform::Variable<int32_t> scored{0};
  platform::Variable<int32_t> missed{0};
  platform::Engine engine;
  platform::Runner runner{engine};

 private:
  int _made = 0;
  std::vector<std::shared_ptr<int>> _counts;
  std::vector<platform::Subscription> _subscriptions;
};

}  // namespace hoopcraft::testing
