#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "scenes/content.h"

namespace hoopcraft {

// The game scene ("Game"), built from content:
//
//   Game                      GameManager, LevelLog
//     Courts
//       Court1 … CourtN       ZoneSettings (one per court, in content order)
//         Shooter, Camera, Ground, Hoop, ShootingAreas, Ball   (the court, see court_builder.h;
//                             the hoop's displays, see court_displays.h)
//         Level1 … LevelM     LevelSettings (the court's levels, in play order)
//
// Stages let the rest of the game put its objects where their place in the shot channels'
// handler order needs them: objects built before the courts come alive first, so that (like
// the shooter) they react to a throw's result before the level's referee ends the level;
// objects built after the courts come alive after the starting level.
class GameScene {
 public:
  static inline const std::string kName{"Game"};

  enum class Stage { BeforeCourts, AfterCourts };

  explicit GameScene(Content content);

  // Each stage step is one step of the scene build (one frame of a background load).
  void AddStage(Stage stage, platform::SceneStep step);
  std::vector<platform::SceneStep> Steps() const;
  void Register(platform::Engine& engine) const;

  const Content& GetContent() const { return *_content; }

  // The "Game" object tree with its components wired to the shared assets.
  static platform::GameObject& BuildCourts(platform::Engine& engine, const Content& content);

 private:
  std::shared_ptr<const Content> _content;
  std::vector<platform::SceneStep> _beforeCourts;
  std::vector<platform::SceneStep> _afterCourts;
};

}  // namespace hoopcraft
