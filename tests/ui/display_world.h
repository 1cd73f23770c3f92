/*
 * Puts the menus, preferences, notifications and headless graphics on top of a GameWorld, then
 * lets a test drive it and look at the result. Construction only prepares the services and the
 * scene; Start builds the objects, so lookups by path come after it. Actions such as Basket and
 * Play change state at once, while Frames and Seconds let the per-frame work run.
 */
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "platform/app/graphics.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/local_notifications.h"
#include "platform/services/recorded_notification_backend.h"
#include "platform/storage/preference_store.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/menu_scene.h"
#include "support/game_world.h"
#include "support/object_at.h"

namespace hoopcraft::testing {

// The game scene with its menus and the courts' displays, headless, with the preferences and
// recorded notifications of a real run: what the player sees, read object by object.
class DisplayWorld {
 public:
  explicit DisplayWorld(Content content) : world(std::move(content)) {
    platform::Engine& engine = world.engine;
    engine.SetService(std::make_unique<platform::TweenService>(engine));
    // Set before the notifications, which are given this pointer.
    prefs = &engine.SetService(
        platform::PreferenceStore::Open(world.dir.Path() / "prefs.db", engine.Log()));
    notifications = &engine.SetService(std::make_unique<platform::LocalNotifications>(
        engine, std::make_unique<platform::RecordedNotificationBackend>(), prefs));
    platform::GraphicsOptions headless;
    headless.headless = true;
    graphics = platform::InstallGraphics(engine, headless);
    // Has to come before Start, which registers and loads the scene.
    MenuScene::AddTo(world.scene);
  }

  void Start() { world.LoadAndStart(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.runner.Step();
  }
  // Counts 60 frames to the second, rounded to the nearest whole frame: 0.33 s is 19.8 frames, and
  // adding 0.5 before the cut gives 20.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

  platform::GameObject& At(const std::string& path) { return ObjectAt(world.engine, path); }
  template <class C>
  C& Get(const std::string& path) {
    return ComponentAt<C>(world.engine, path);
  }
  // Throws for a path with no object, so a mistyped path fails the test instead of reading as
  // hidden.
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
  std::string Text(const std::string& path) { return Get<platform::TextLabel>(path).text; }
  // What an image shows: a picture's name, or its icon's or shape's.
  std::string SpriteOf(const std::string& path) {
    const platform::Sprite& sprite = Get<platform::Image>(path).sprite;
    return sprite.Shape() == platform::SpriteShape::Picture ? sprite.PictureName() : "shape";
  }
  glm::vec3 ScaleOf(const std::string& path) { return At(path).GetTransform().LocalScale(); }
  // An exact comparison: any scale other than 1 on any axis counts, so this holds while a scale
  // animation is under way and stops once the scale is back at exactly 1.
  bool Punched(const std::string& path) { return ScaleOf(path) != glm::vec3(1); }

  void Basket() { world.Throw("onScoredTheShot"); }
  void Miss() { world.Throw("onMissedTheShot"); }
  void Play() { world.State().SetValue(Constants::GameState::GameStarted); }
  // Wins the level and goes on to the next, as the level-complete panel's button does.
  void NextLevel() {
    // The state is set before the channel is raised, so listeners to the button find the level
    // already complete.
    world.State().SetValue(Constants::GameState::GameComplete);
    world.Raise("onNextLevelButtonClicked");
  }
  void Click(const std::string& path) {
    // A failed ASSERT returns from this helper only: the frame is not run, but the calling test
    // carries on. The frame after a successful click lets per-frame work follow it.
    ASSERT_TRUE(Get<platform::Button>(path).Click()) << path;
    Frames(1);
  }

  // Declared first so that it is destroyed last: the engine outlives `graphics`, which was
  // installed on it.
  GameWorld world;
  // This and `notifications` point at services handed over to the engine, so they are not deleted
  // here.
  platform::PreferenceStore* prefs = nullptr;
  platform::LocalNotifications* notifications = nullptr;
  platform::Graphics graphics;
};

}  // namespace hoopcraft::testing
