#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue.h"
#include "core/level_settings.h"
#include "core/zone_settings.h"
#include "platform/app/engine.h"
#include "platform/app/runner.h"
#include "platform/audio/audio_mixer.h"
#include "platform/haptics/haptics.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"
#include "platform/storage/persistent_store.h"
#include "platform/tween/tween_service.h"
#include "scenes/content.h"
#include "scenes/game_scene.h"
#include "support/temp_dir.h"

namespace hoopcraft::testing {

// Courts with these level counts, every level with the same rules.
inline Content CourtsOf(const std::vector<int>& levelCounts, Content::Level rules = {}) {
  Content content;
  for (size_t i = 0; i < levelCounts.size(); ++i) {
    Content::Court& court = content.courts.emplace_back();
    court.name = "Court " + std::to_string(i + 1);
    court.levels.assign(static_cast<size_t>(levelCounts[i]), rules);
  }
  return content;
}

// An engine with the catalogue, a persistent store in a temporary directory, recording haptics
// and audio, and the game scene built from the content on Load().
class GameWorld {
 public:
  explicit GameWorld(Content content) : scene(content) {
    engine.Log().SetStderrEnabled(false);
    engine.SetService(platform::PersistentStore::Open(dir.Path() / "save.db", engine.Log()));
    engine.SetService(std::make_unique<platform::Haptics>(engine.Events()));
    engine.SetService(std::make_unique<platform::AudioMixer>(engine.Events()));
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    Catalogue::Create(engine, content.startingValues);
  }

  // Builds the scene (start-up runs now); the first frame's set-up runs at the next Step.
  void Load() {
    scene.Register(engine);
    engine.LoadScene(GameScene::kName);
  }
  void LoadAndStart() {
    Load();
    runner.Step();
  }

  platform::PersistentStore& Store() { return *engine.Service<platform::PersistentStore>(); }

  template <class T>
  platform::Variable<T>& Var(std::string_view name) {
    return engine.Assets().Get<platform::Variable<T>>(name);
  }
  platform::Variable<int32_t>& Int(std::string_view name) { return Var<int32_t>(name); }
  platform::Variable<std::string>& State() { return Var<std::string>("gameState"); }

  void Raise(std::string_view channel) {
    engine.Assets().Get<platform::EventChannel<void>>(channel).Raise();
  }
  // A throw's channel (onShoot, onScoredTheShot, onMissedTheShot); the ball is not used.
  void Throw(std::string_view channel, int times = 1) {
    auto& shots = engine.Assets().Get<platform::EventChannel<platform::GameObject*>>(channel);
    for (int i = 0; i < times; ++i) shots.Raise(nullptr);
  }

  platform::GameObject* Level(int zone, int level) {
    return engine.Find("Game/Courts/Court" + std::to_string(zone) + "/Level" +
                       std::to_string(level));
  }
  platform::GameObject* Zone(int zone) {
    return engine.Find("Game/Courts/Court" + std::to_string(zone));
  }
  // "zone/level" of every level object active in the hierarchy.
  std::vector<std::string> ActiveLevels() {
    std::vector<std::string> active;
    platform::GameObject* courts = engine.Find("Game/Courts");
    for (size_t z = 0; courts && z < courts->ChildCount(); ++z) {
      const auto* zone = courts->Child(z).GetComponent<ZoneSettings>();
      for (size_t l = 0; zone && l < zone->levels.size(); ++l) {
        if (zone->levels[l]->Owner().ActiveInHierarchy()) {
          active.push_back(std::to_string(z + 1) + "/" + std::to_string(l + 1));
        }
      }
    }
    return active;
  }

  // Values of the recorded events of a kind, field by field.
  std::vector<std::string> Recorded(std::string_view kind, std::string_view field) {
    std::vector<std::string> values;
    for (const auto* event : engine.Events().OfKind(kind)) {
      const nlohmann::json& value = (*event->fields)[std::string(field)];
      values.push_back(value.is_string() ? value.get<std::string>() : value.dump());
    }
    return values;
  }
  std::vector<std::string> States() { return Recorded("state", "value"); }
  // The log's warnings, line by line.
  std::vector<std::string> Warnings() {
    std::vector<std::string> lines;
    for (const auto* event : engine.Events().OfKind("log")) {
      if ((*event->fields)["level"] == "warning") lines.push_back((*event->fields)["line"]);
    }
    return lines;
  }

  TempDir dir;
  platform::Engine engine;
  platform::Runner runner{engine};
  GameScene scene;
};

}  // namespace hoopcraft::testing
