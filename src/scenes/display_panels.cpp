/*
 * Lays out the progress and score displays inside panels that already exist, and connects the
 * components that keep them up to date. Each builder places its objects through UiKit, adds the
 * component that drives them, and gives it pictures, labels and the shared variables, lists and
 * channels that AssetWiring finds by name. Nothing is refreshed here: most labels start empty and
 * wait for their component. Components that use the same variable name share one state, so the
 * goal, the level row, the basket row and the menu follow the same zone and level. Child order and
 * the pointers handed over matter, since the components work on these very objects.
 */
#include "scenes/display_panels.h"

#include <string>

#include "core/zone_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "scenes/asset_wiring.h"
#include "scenes/display_pictures.h"
#include "scenes/ui_kit.h"
#include "ui/current_score.h"
#include "ui/icon_row.h"
#include "ui/level_goal.h"
#include "ui/level_progress.h"
#include "ui/level_text.h"
#include "ui/main_menu.h"
#include "ui/shooting_stats.h"
#include "ui/zone_progress.h"

namespace hoopcraft {
namespace {

using platform::GameObject;
using platform::Image;
using platform::Sprite;
using platform::TextLabel;
using Palette = UiKit::Palette;

// Anchor points as fractions of the parent, with y upwards: an offset of -318 from kTop lies 318
// below the panel's top edge.
constexpr glm::vec2 kTop{0.5f, 1};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kLeft{0, 0.5f};
constexpr glm::vec2 kRight{1, 0.5f};

// Fills the parent with one bold line. Wrapping is off, so the size must suit the longest text the
// label will get.
TextLabel& Text(UiKit& kit, GameObject& parent, const std::string& text, float size,
                glm::vec4 colour = Palette::card) {
  auto& label = kit.Stretched("Text", parent).AddComponent<TextLabel>(text, size);
  label.fontStyle = platform::FontStyle::Bold;
  label.color = colour;
  label.wrap = false;
  return label;
}

// `count` holders in a row, each with its icon on the first child ("Icon"), the icon's slot.
void IconHolders(UiKit& kit, GameObject& row, const char* name, int count, float size) {
  // Numbering starts at 1, giving names such as "Basket1". All holders are placed on the row's
  // centre, on top of each other; the row's IconRow is what spreads them out.
  for (int i = 1; i <= count; ++i) {
    GameObject& holder = kit.Placed(name + std::to_string(i), row, kCentre, {size, size});
    kit.Stretched("Icon", holder).AddComponent<Image>(Palette::card);
  }
}

void BuildCourtTab(UiKit& kit, GameObject& panel, LevelGoal& goal) {
  // Over the level's pill, on its top edge.
  GameObject& tab = kit.Placed("CourtName", panel, kTop, {380, 44}, {0, -172});
  tab.AddComponent<Image>(Palette::gold, Sprite::Circle());
  // The goal component gets both the label and the tab, so it can treat the tab as a whole and not
  // just its text.
  goal.courtName = &Text(kit, tab, "", 28, Palette::ink);
  goal.courtBanner = &tab;
}

// Returns the component without its variables; MainMenuRows wires them and passes it on to
// BuildCourtTab.
LevelGoal& BuildGoal(UiKit& kit, GameObject& panel) {
  GameObject& line = kit.Placed("Goal", panel, kTop, {680, 52}, {0, -318});
  line.AddComponent<Image>(Palette::shade, Sprite::Circle());
  auto& goal = line.AddComponent<LevelGoal>();
  goal.goalText = &Text(kit, line, "", 32);
  return goal;
}

void BuildZoneRow(UiKit& kit, GameObject& panel, const AssetWiring& wire) {
  // The row spans 384 to 480 below the panel's top, between the goal line, which ends at 370, and
  // the baskets, which start at 484. The corner radius of 48 is half the height, so the ends are
  // round.
  GameObject& zone = kit.Placed("Zone", panel, kTop, {680, 96}, {0, -384});
  zone.AddComponent<Image>(Palette::shade, Sprite::RoundedRect(48));
  // Both pictures start without a sprite; ZoneProgress is given the images below.
  auto& current = kit.Placed("Current", zone, kLeft, {84, 84}, {8, 0}).AddComponent<Image>();
  auto& next = kit.Placed("Next", zone, kRight, {84, 84}, {-8, 0}).AddComponent<Image>();
  // The insets of 96 keep the level icons clear of the two court pictures, which take up 8 + 84 =
  // 92 at each end. That leaves 680 - 192 = 488 for the icons.
  GameObject& levels = kit.Stretched("Levels", zone, 96, 0, 96, 0);
  // Child 0 is not a level's holder.
  kit.Placed("Start", levels, kLeft, {1, 1});
  // Must come after "Start", because the order of creation decides the child index and the first
  // level's holder has to be child 1.
  IconHolders(kit, levels, "Level", ZoneProgress::kLevelIconCount, 52);
  auto& row = levels.AddComponent<IconRow>();
  // From centre to centre: seven icons of 52 take 6 · 64 + 52 = 436 of the 488 available.
  row.spacing = 64;
  // Makes the row skip "Start", which would otherwise take the first place and push the levels
  // along.
  row.firstHolder = 1;
  auto& progress = levels.AddComponent<ZoneProgress>();
  progress.currentZoneImage = &current;
  progress.nextZoneImage = &next;
  progress.passedLevelIcon = DisplayPictures::LevelPassed();
  progress.failedLevelIcon = DisplayPictures::LevelFailed();
  progress.currentLevelIcon = DisplayPictures::LevelCurrent();
  progress.incomingLevelIcon = DisplayPictures::LevelComing();
  // The flag comes with a second pair of icons for passed and failed only; the current and coming
  // icons have no colour-safe variant.
  progress.isColourSafe = wire.Variable<bool>("isColourSafe");
  progress.safePassedLevelIcon = DisplayPictures::SafeLevelPassed();
  progress.safeFailedLevelIcon = DisplayPictures::SafeLevelFailed();
  progress.gameState = wire.Variable<std::string>("gameState");
  progress.currentZone = wire.Variable<int32_t>("currentZone");
  progress.currentZoneLevel = wire.Variable<int32_t>("currentZoneLevel");
  progress.zoneSettings = wire.List<ZoneSettings*>("zonesList");
}

void BuildBasketRow(UiKit& kit, GameObject& panel, const AssetWiring& wire) {
  GameObject& baskets = kit.Placed("Baskets", panel, kTop, {700, 62}, {0, -484});
  GameObject& score = kit.Stretched("Score", baskets);
  // Ten holders are made whatever the level asks for. At a spacing of 66 they take 9 · 66 + 56 =
  // 650 of the row's 700, so more holders would need a smaller spacing.
  IconHolders(kit, score, "Basket", 10, 56);
  score.AddComponent<IconRow>().spacing = 66;
  auto& progress = baskets.AddComponent<LevelProgress>();
  progress.successIcon = DisplayPictures::BasketScored();
  progress.defaultIcon = DisplayPictures::BasketToScore();
  progress.isColourSafe = wire.Variable<bool>("isColourSafe");
  progress.safeSuccessIcon = DisplayPictures::SafeBasketScored();
  progress.safeDefaultIcon = DisplayPictures::SafeBasketToScore();
  progress.currentZone = wire.Variable<int32_t>("currentZone");
  progress.currentZoneLevel = wire.Variable<int32_t>("currentZoneLevel");
  progress.zoneSettings = wire.List<ZoneSettings*>("zonesList");
  progress.scoredShootCountInCurrentLevel =
      wire.Variable<int32_t>("scoredShootCountInCurrentLevel");
  // Brings the scored shots to this row; the missed ones go to the menu through their own channel
  // in MainMenuRows.
  progress.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
}

void BuildMissesLeft(UiKit& kit, GameObject& panel, MainMenu& menu) {
  GameObject& group = kit.Placed("MissesLeft", panel, {1, 1}, {130, 62}, {-105, -515});
  // Punched about its middle.
  group.GetComponent<platform::RectTransform>()->pivot = kCentre;
  group.AddComponent<Image>(Palette::shade, Sprite::Circle());
  kit.Placed("Heart", group, kLeft, {44, 44}, {14, 0}).AddComponent<Image>().sprite =
      DisplayPictures::Heart();
  GameObject& count = kit.Placed("Count", group, kRight, {64, 56}, {-10, 0});
  // The menu gets the label to write the count in and the group's transform to animate, so the
  // heart and the pill move along with the number.
  menu.ballCountText = &Text(kit, count, "", 40);
  menu.ballCountGroupTransform = &group.GetTransform();
}

// Returns the value's label, not the column, so that the caller can add the component that fills
// it to the same object. The caption spans 14 to 54 and the value -59 to 11 about the centre, so
// they do not touch.
TextLabel& StatColumn(UiKit& kit, GameObject& stats, const char* name, float x,
                      const char* caption) {
  GameObject& column = kit.Placed(name, stats, kCentre, {260, 130}, {x, 0});
  kit.Label("Caption", column, {260, 40}, {0, 34}, caption, 28, Palette::muted);
  return kit.Label("Value", column, {260, 70}, {0, -24}, "", 60, Palette::ink);
}

}  // namespace

void DisplayPanels::MainMenuRows(UiKit& kit, GameObject& panel, MainMenu& menu) {
  const AssetWiring wire(panel.GetEngine().Assets());
  // The goal comes first because the court tab needs its component.
  LevelGoal& goal = BuildGoal(kit, panel);
  goal.currentZone = wire.Variable<int32_t>("currentZone");
  goal.currentZoneLevel = wire.Variable<int32_t>("currentZoneLevel");
  goal.zoneSettings = wire.List<ZoneSettings*>("zonesList");
  BuildCourtTab(kit, panel, goal);
  BuildZoneRow(kit, panel, wire);
  BuildBasketRow(kit, panel, wire);
  BuildMissesLeft(kit, panel, menu);
  menu.currentZone = wire.Variable<int32_t>("currentZone");
  menu.currentZoneLevel = wire.Variable<int32_t>("currentZoneLevel");
  menu.zoneSettings = wire.List<ZoneSettings*>("zonesList");
  menu.missedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
}

void DisplayPanels::GameOverStats(UiKit& kit, GameObject& panel) {
  const AssetWiring wire(panel.GetEngine().Assets());
  // Columns of 260 at -270, 0 and 270 span -400 to 400, which fits the width of 820 with gaps of
  // 10.
  GameObject& stats = kit.Placed("Stats", panel, kCentre, {820, 130}, {0, -66});
  TextLabel& score = StatColumn(kit, stats, "Score", -270, "SCORE");
  score.Owner().AddComponent<CurrentScore>().currentScore = wire.Variable<int32_t>("currentScore");
  using DefaultNamespace::ShootingStats;
  using DefaultNamespace::StatsType;
  // The two percentages differ only in this table; the percent sign is in the caption, so the
  // value is the number alone.
  const struct {
    const char* name;
    float x;
    const char* caption;
    StatsType type;
  } kinds[] = {{"Level", 0, "THIS LEVEL %", StatsType::ShootingAccuracyInCurrentGame},
               {"AllTime", 270, "ALL TIME %", StatsType::ShootingAccuracyInAllTime}};
  for (const auto& kind : kinds) {
    auto& stat = StatColumn(kit, stats, kind.name, kind.x, kind.caption)
                     .Owner()
                     .AddComponent<ShootingStats>();
    // Each component gets both percentages, and statsType picks the one it shows.
    stat.statsType = kind.type;
    stat.allTimeArcadeShootPercentage = wire.Variable<int32_t>("allTimeArcadeShootPercentage");
    stat.currentGameShootPercentage = wire.Variable<int32_t>("currentGameShootPercentage");
  }
}

void DisplayPanels::PauseLevel(UiKit& kit, GameObject& panel) {
  // The label's text is a pattern: LevelText puts the current level in place of {0}, so the
  // placeholder has to stay in the text.
  kit.Label("Level", panel, {760, 60}, {0, 10}, "LEVEL {0}", 44, Palette::muted)
      .Owner()
      .AddComponent<DefaultNamespace::LevelText>()
      .currentLevel = AssetWiring(panel.GetEngine().Assets()).Variable<int32_t>("currentLevel");
}

}  // namespace hoopcraft
