#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "scenes/sound_builder.h"
#include "support/game_world.h"

namespace hoopcraft::testing {

// Three courts (the second a beach) with the game's sound and haptics, recorded.
class SoundWorld : public GameWorld {
 public:
  SoundWorld() : GameWorld(Courts()) {
    scene.AddStage(GameScene::Stage::AfterCourts,
                   [this](platform::Engine& e) { SoundBuilder::Build(e, scene.GetContent()); });
  }

  static Content Courts() {
    Content content = CourtsOf({2, 2, 2});
    content.courts[1].ambience = "beach";
    return content;
  }

  void RaiseBall(std::string_view channel, platform::GameObject* ball = nullptr) {
    engine.Assets().Get<platform::EventChannel<platform::GameObject*>>(channel).Raise(ball);
  }
  // "action clip" of every sound recorded since the last call.
  std::vector<std::string> Heard() {
    std::vector<std::string> heard;
    for (const platform::Recorder::Event* event : engine.Events().Since(_seen)) {
      if (event->kind != "sound") continue;
      heard.push_back((*event->fields)["action"].get<std::string>() + " " +
                      (*event->fields)["clip"].get<std::string>());
    }
    _seen = engine.Events().LastSeq();
    return heard;
  }
  // The fields of the sounds recorded since the last Heard.
  std::vector<nlohmann::json> Sounds() {
    std::vector<nlohmann::json> sounds;
    for (const platform::Recorder::Event* event : engine.Events().Since(_seen)) {
      if (event->kind == "sound") sounds.push_back(*event->fields);
    }
    return sounds;
  }

 private:
  uint64_t _seen = 0;
};

}  // namespace hoopcraft::testing
