/*
 * Builds the splash shown while the game scene loads: a canvas with a dark background, three text
 * panels and a progress bar, all driven by one SplashLoader. Register stores a recipe with the
 * engine, and Build carries it out when the scene is loaded. The helpers each make one piece under
 * the root and return the component the loader needs, a CanvasGroup to fade or a Slider to fill.
 * Build then hands these to the loader with the name of the scene to load.
 */
#include "scenes/startup_scene.h"

#include <fmt/format.h>

#include <numeric>

#include "core/splash_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "scenes/game_scene.h"
#include "scenes/scene_play_mode.h"
#include "scenes/ui_kit.h"

namespace hoopcraft {

using platform::GameObject;
using platform::Icon;
using platform::Image;
using platform::Sprite;
using Palette = UiKit::Palette;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Over the game's screens, so that the game scene can come alive under the fading splash.
constexpr int kSplashSortOrder = 500;
// White at 16% opacity, so the unfilled part of the bar shows as a faint track on the dark field.
const glm::vec4 kTrack = platform::ColorFromHex(0xffffff, 0.16f);

// Stretched without margins, so each panel covers the whole root and it is the offsets of its
// children that keep the panels apart: the title's run from 520 down to 140, the tip's from -70 to
// -340 and the tour's from -530 to -620. Moving text in one panel can run it into the next.
platform::CanvasGroup& Band(UiKit& kit, const std::string& name, GameObject& root) {
  return kit.Stretched(name, root).AddComponent<platform::CanvasGroup>();
}

platform::CanvasGroup& TitlePanel(UiKit& kit, GameObject& root) {
  platform::CanvasGroup& panel = Band(kit, "Title", root);
  GameObject& band = panel.Owner();
  kit.Placed("Ball", band, kCentre, {340, 340}, {0, 520})
      .AddComponent<Image>(Palette::orange, Sprite::FromIcon(Icon::Ball));
  // Wrapping is off so that the name stays on one line even if the font makes it wider than its
  // 1040 units.
  kit.Label("Name", band, {1040, 170}, {0, 250}, "HOOPCRAFT", 128, Palette::card).wrap = false;
  kit.Label("Line", band, {900, 80}, {0, 140}, "Every shot counts.", 52, Palette::gold, false);
  return panel;
}

// How to throw, in the mode the game is about to be played in.
platform::CanvasGroup& TipPanel(UiKit& kit, GameObject& root) {
  platform::CanvasGroup& panel = Band(kit, "Tip", root);
  GameObject& band = panel.Owner();
  // Read once, while the splash is built. The icon, heading and detail all follow from it, so the
  // three cannot disagree, but a later change of mode does not alter a splash already on screen.
  const bool tap = ScenePlayMode::IsTap(root.GetEngine().Assets());
  kit.Placed("Arrow", band, kCentre, {170, 170}, {0, -70})
      .AddComponent<Image>(Palette::card, Sprite::FromIcon(tap ? Icon::Ball : Icon::ArrowUp));
  kit.Label("Heading", band, {1040, 100}, {0, -230},
            tap ? "TAP ON THE LINE" : "SWIPE UP FROM THE BALL", 58, Palette::card)
      .wrap = false;
  kit.Label("Detail", band, {900, 130}, {0, -340},
            tap ? "Tap as the marker crosses the line and the ball flies straight at the hoop."
                : "The harder the swipe, the farther the throw: fill the bar to its marker.",
            46, Palette::row, false);
  return panel;
}

platform::CanvasGroup& TourPanel(UiKit& kit, GameObject& root, const Content& content) {
  platform::CanvasGroup& panel = Band(kit, "Tour", root);
  GameObject& band = panel.Owner();
  // The size_t start value also sets the type of the sum; a plain 0 would add up in int. With no
  // courts the result is 0.
  const size_t levels = std::accumulate(
      content.courts.begin(), content.courts.end(), size_t{0},
      [](size_t sum, const Content::Court& court) { return sum + court.levels.size(); });
  const size_t courts = content.courts.size();
  // Both words are made plural on their own: one court with five levels reads "1 COURT · 5
  // LEVELS", and a count of 0 takes the S as well.
  kit.Label("Count", band, {1000, 100}, {0, -530},
            fmt::format("{} COURT{} · {} LEVEL{}", courts, courts == 1 ? "" : "S", levels,
                        levels == 1 ? "" : "S"),
            64, Palette::gold);
  kit.Label("Detail", band, {900, 80}, {0, -620}, "Win a level to move on to the next.", 46,
            Palette::row, false);
  return panel;
}

platform::Slider& ProgressBar(UiKit& kit, GameObject& root) {
  GameObject& bar = kit.Placed("Progress", root, {0.5f, 0}, {720, 30}, {0, 170});
  kit.Stretched("Background", bar).AddComponent<Image>(kTrack, Sprite::Circle());
  kit.Stretched("Fill", bar).AddComponent<Image>(Palette::orange, Sprite::Circle());
  auto& slider = bar.AddComponent<platform::Slider>();
  // It shows the load; a finger on it must not move it, and it keeps its colours.
  slider.interactable = false;
  // A slider that is not interactable takes its disabled tint; plain white leaves the colours as
  // they are.
  slider.disabledTint = glm::vec4(1);
  // Starts the bar empty without raising a change event for a value nobody has moved.
  slider.SetValueWithoutNotify(0);
  return slider;
}

}  // namespace

void StartupScene::Register(platform::Engine& engine, const Content& content) {
  // The content is captured by value, because the recipe is kept and may run long after the
  // caller's content is gone.
  engine.RegisterScene(kName, {[content](platform::Engine& each) { Build(each, content); }});
}

GameObject& StartupScene::Build(platform::Engine& engine, const Content& content) {
  UiKit kit(engine);
  GameObject& root = engine.CreateObject(kRootName);
  root.AddComponent<platform::Canvas>().sortOrder = kSplashSortOrder;
  // The root's own group, over the whole splash. It is separate from the three panel groups and is
  // not among the fadeGroups below.
  root.AddComponent<platform::CanvasGroup>();
  auto& background = kit.Stretched("Background", root).AddComponent<Image>(Palette::loading);
  // Nothing under the splash takes a press while it shows.
  background.raycastTarget = true;
  auto& splash = root.AddComponent<SplashLoader>();
  splash.gameSceneName = GameScene::kName;
  // The list's order is the order in which the panels appear. Braced lists are evaluated left to
  // right, so the panels are also created in this order.
  splash.fadeGroups = {&TitlePanel(kit, root), &TipPanel(kit, root),
                       &TourPanel(kit, root, content)};
  splash.slider = &ProgressBar(kit, root);
  return root;
}

}  // namespace hoopcraft
