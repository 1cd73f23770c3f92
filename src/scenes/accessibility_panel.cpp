/*
 * Builds the accessibility page and the settings row that opens it. Rows are stacked downwards
 * through a shared `top`, the lower edge of what has been laid so far, so the order of the calls
 * is the order on the screen. Each row's toggle is collected in one AccessibilitySettings
 * component beside the variable it stands for. AddLink comes first, since AddPage needs its button
 * to connect the opening; the page's own back button closes it again.
 */
#include "scenes/accessibility_panel.h"

#include <string>

#include "core/constants/accessibility.h"
#include "core/menu_button.h"
#include "feedback/reduced_motion.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "scenes/asset_wiring.h"
#include "scenes/settings_panel.h"
#include "scenes/ui_kit.h"
#include "ui/accessibility_settings.h"
#include "ui/canvas_text_size.h"

namespace hoopcraft {

using Constants::Accessibility;
using platform::GameObject;
using platform::Icon;
using platform::Image;
using platform::Sprite;
using Palette = UiKit::Palette;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kRowWidth = 780;
// Taller than the settings' rows: two lines of large text.
constexpr float kRowHeight = 150;
constexpr float kFontSize = 46;
constexpr float kRowGap = 20;
constexpr glm::vec2 kButtonSize{680, 160};
// One segment of the text-size row; TextSizeRow derives the segments' spacing and the label's room
// from the width.
constexpr glm::vec2 kSizeToggle{124, 88};

// One on/off row: `choice` supplies the variable and preference key, `name` the object's name, and
// `text` and `icon` what the player sees.
struct SwitchRow {
  Accessibility::Switch choice;
  const char* name;
  const char* text;
  Icon icon;
};

// In the page's order: the layout and the look first, then the assists and the controls.
constexpr SwitchRow kRowsAboveTextSize[] = {
    {Accessibility::LeftHand, "LeftHand", "LEFT HAND", Icon::Play},
    {Accessibility::ReducedMotion, "ReducedMotion", "REDUCED MOTION", Icon::Pause},
    {Accessibility::ColourSafe, "ColourSafe", "COLOUR-SAFE SIGNALS", Icon::Check},
};
constexpr SwitchRow kRowsBelowTextSize[] = {
    {Accessibility::SlowSweep, "SlowSweep", "SLOWER TAP SWEEP", Icon::Restart},
    {Accessibility::LongSwipe, "LongSwipe", "LONGER SWIPE", Icon::ArrowUp},
    {Accessibility::OneSwitch, "OneSwitch", "ONE SWITCH: SPACE", Icon::Ball},
};

// The page is held by a reference looked up at each press, not by a pointer, so a press does
// nothing once Get returns null. The same helper serves both opening and closing.
void OpenWith(platform::Button& button, UiManager& manager, GameObject& page, bool open) {
  button.Owner().AddComponent<MenuButton>(&manager, [ref = page.Ref(), open](UiManager&) {
    if (GameObject* shown = ref.Get()) shown->SetActive(open);
  });
}

// A segment of the text-size row: grey with the percentage in ink, navy with it in white
// while chosen.
platform::Toggle& SizeToggle(UiKit& kit, GameObject& row, int32_t percent, float x) {
  const std::string text = std::to_string(percent) + "%";
  GameObject& object = kit.Placed(std::to_string(percent), row, {1, 0.5f}, kSizeToggle, {x, 0});
  object.AddComponent<Image>(Palette::card, Sprite::Circle());
  auto& plain = kit.Stretched("Label", object).AddComponent<platform::TextLabel>(text, 38);
  plain.color = Palette::ink;
  plain.fontStyle = platform::FontStyle::Bold;
  plain.wrap = false;
  // A second, complete look laid over the plain one, with its own label: the navy circle covers
  // the grey one, so the percentage has to be drawn again in the light colour.
  GameObject& lit = kit.Stretched("Lit", object);
  lit.AddComponent<Image>(Palette::navy, Sprite::Circle());
  auto& chosen = kit.Stretched("Label", lit).AddComponent<platform::TextLabel>(text, 38);
  chosen.color = Palette::card;
  chosen.fontStyle = platform::FontStyle::Bold;
  chosen.wrap = false;
  auto& toggle = object.AddComponent<platform::Toggle>(false);
  // Must match the name of the child made above, as the toggle is given its chosen look by path.
  toggle.checkmarkPath = "Lit";
  return toggle;
}

void TextSizeRow(UiKit& kit, GameObject& page, AccessibilitySettings& settings, float& top) {
  // From a `top` of 0 the row's centre lies at -95 and the new `top` is -170: a gap of 20, then a
  // height of 150.
  const float y = top - kRowGap - kRowHeight / 2;
  top = y - kRowHeight / 2;
  GameObject& row = kit.Placed("TextSize", page, kCentre, {kRowWidth, kRowHeight}, {0, y});
  row.AddComponent<Image>(Palette::row, Sprite::RoundedRect(40));
  // Room for three segments of 124 and the two gaps of 8 between them, 388 in all. The label keeps
  // 40 more clear, since the segments start 20 in from the row's right edge.
  const float segments = kSizeToggle.x * 3 + 16;
  auto& label = kit.Stretched("Label", row, 40, 0, segments + 40, 0)
                    .AddComponent<platform::TextLabel>("TEXT SIZE", kFontSize);
  label.color = Palette::ink;
  label.fontStyle = platform::FontStyle::Bold;
  label.alignment = platform::TextAlignment::MiddleLeft;
  float x = -20;
  // Placed from the right edge leftwards, at -20, -152 and -284, so the list is walked backwards
  // to read in its own order from left to right. The entries in `textSizes` therefore stand in
  // reverse order.
  for (auto it = Accessibility::TextSizes.rbegin(); it != Accessibility::TextSizes.rend(); ++it) {
    settings.textSizes.push_back({*it, &SizeToggle(kit, row, *it, x)});
    x -= kSizeToggle.x + 8;
  }
}

void Rows(UiKit& kit, GameObject& page, AccessibilitySettings& settings, const AssetWiring& wire,
          const auto& rows, float& top) {
  for (const SwitchRow& row : rows) {
    platform::Toggle& toggle = SettingsPanel::AddSwitchRow(kit, page, row.name, row.text, row.icon,
                                                           top, kRowHeight, kFontSize);
    // Joins the row's toggle to the variable and key of the same choice, so a new entry in either
    // table needs no further wiring here.
    settings.switches.push_back(
        {wire.Variable<bool>(row.choice.variable), row.choice.preferenceKey, &toggle});
  }
}

GameObject& Page(UiKit& kit, GameObject& root, GameObject& options, UiManager& manager) {
  const AssetWiring wire(root.GetEngine().Assets());
  GameObject& page = kit.Panel("Accessibility", options, false);
  kit.Backdrop(page);
  using Panel = AccessibilityPanel;
  kit.Card(page, Panel::kCardSize, Panel::kCardCentreY);
  // Y grows upwards, so the card's upper edge is its centre plus half its height; the badge, the
  // title and the first row are measured down from it.
  const float cardTop = Panel::kCardCentreY + Panel::kCardSize.y / 2;
  kit.Badge(page, Icon::Star, Palette::navy, {0, cardTop});
  kit.Label("Title", page, {840, 120}, {0, cardTop - 180}, "ACCESSIBILITY", 84, Palette::ink);

  // Sits on the root and not on the page, which the link and back buttons switch on and off.
  auto& settings = root.AddComponent<AccessibilitySettings>();
  settings.textSizePercent = wire.Variable<int32_t>(Accessibility::TextSizeVariable);
  float top = cardTop - 260;
  // The three calls pass the same `top` along, so the text-size row lands between the two tables;
  // a taller row pushes down everything after it, the back button included.
  Rows(kit, page, settings, wire, kRowsAboveTextSize, top);
  TextSizeRow(kit, page, settings, top);
  Rows(kit, page, settings, wire, kRowsBelowTextSize, top);

  // The position is the button's centre: 40 of space and half its height of 160 put it 120 below
  // the last row.
  auto& back = kit.PillButton("Back", page, kButtonSize, {0, top - 40 - kButtonSize.y / 2},
                              Icon::Play, "BACK", Palette::orange);
  back.isDefault = true;
  back.isCancel = true;
  OpenWith(back, manager, page, false);
  return page;
}

// A row of the settings card that opens the page: its name, and an arrow on the right.
platform::Button& LinkRow(UiKit& kit, GameObject& options, float& top) {
  // This row belongs to the settings card, so it takes that card's row height and not the taller
  // one used on the page.
  constexpr float kHeight = SettingsPanel::kSwitchRowHeight;
  const float y = top - kRowGap - kHeight / 2;
  top = y - kHeight / 2;
  GameObject& row = kit.Placed("AccessibilityLink", options, kCentre, {kRowWidth, kHeight}, {0, y});
  row.AddComponent<Image>(Palette::row, Sprite::RoundedRect(40));
  kit.Placed("Icon", row, {0, 0.5f}, {80, 80}, {40, 0})
      .AddComponent<Image>(Palette::ink, Sprite::FromIcon(Icon::Star));
  auto& label = kit.Stretched("Text", row, 150, 0, 140, 0)
                    .AddComponent<platform::TextLabel>("ACCESSIBILITY", 50);
  label.color = Palette::ink;
  label.fontStyle = platform::FontStyle::Bold;
  label.alignment = platform::TextAlignment::MiddleLeft;
  kit.Placed("Arrow", row, {1, 0.5f}, {70, 70}, {-40, 0})
      .AddComponent<Image>(Palette::navy, Sprite::FromIcon(Icon::Play));
  // The button goes on the row itself, not on the arrow, so the row as a whole is the control.
  return row.AddComponent<platform::Button>();
}

}  // namespace

// Leaves `top` at the new row's lower edge for whatever the caller lays next. The returned button
// opens nothing until it is passed to AddPage.
platform::Button& AccessibilityPanel::AddLink(UiKit& kit, GameObject& options, float& top) {
  return LinkRow(kit, options, top);
}

void AccessibilityPanel::AddPage(UiKit& kit, GameObject& root, GameObject& options,
                                 UiManager& manager, platform::Button& link) {
  GameObject& page = Page(kit, root, options, manager);
  // The counterpart of the back button made in Page: both act on the same object, this one with
  // true.
  OpenWith(link, manager, page, true);
  const AssetWiring wire(root.GetEngine().Assets());
  // Uses the same variable key as the page's settings, so the canvas text size and the text-size
  // row refer to one value.
  root.AddComponent<CanvasTextSize>().textSizePercent =
      wire.Variable<int32_t>(Accessibility::TextSizeVariable);
  // Likewise the variable behind the page's REDUCED MOTION row.
  root.AddComponent<ReducedMotion>().isReducedMotion =
      wire.Variable<bool>(Accessibility::ReducedMotion.variable);
}

}  // namespace hoopcraft
