/*
 * Lays out the settings rows from the top down and connects their controls to the components that
 * act on them. Build places three switch rows and two slider rows, giving the toggles to
 * SettingsManager and the sliders and value labels to VolumeSettings. Both builders work from a
 * running y, and the value Build returns is the `top` that AddSwitchRow expects for further rows.
 */
#include "scenes/settings_panel.h"

#include <string>

#include "feedback/settings_manager.h"
#include "feedback/volume_settings.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"
#include "scenes/asset_wiring.h"
#include "scenes/ui_kit.h"

namespace hoopcraft {

using platform::GameObject;
using platform::Icon;
using platform::Image;
using platform::Sprite;
using Palette = UiKit::Palette;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kRowWidth = 780;
constexpr float kSwitchRowHeight = SettingsPanel::kSwitchRowHeight;
constexpr float kSliderRowHeight = 150;
constexpr float kRowGap = 20;
const glm::vec4 kOffGrey = platform::ColorFromHex(0xb9c0d0);

// `y` is the middle of the row, not its top edge, so callers must add or take off half the height
// themselves.
GameObject& Row(UiKit& kit, GameObject& panel, const char* name, float height, float y) {
  GameObject& row = kit.Placed(name, panel, kCentre, {kRowWidth, height}, {0, y});
  row.AddComponent<Image>(Palette::row, Sprite::RoundedRect(40));
  return row;
}

platform::TextLabel& RowLabel(UiKit& kit, GameObject& parent, const char* text, float size) {
  auto& label =
      kit.Stretched("Label", parent, 0, 0, 0, 0).AddComponent<platform::TextLabel>(text, size);
  label.color = Palette::ink;
  label.fontStyle = platform::FontStyle::Bold;
  label.alignment = platform::TextAlignment::MiddleLeft;
  return label;
}

// A pill switch: green with its knob on the right when on; the "Off" image on top of it, grey
// with the knob on the left, when off.
platform::Toggle& Switch(UiKit& kit, GameObject& row) {
  // The knob's inset of 8 equals the gap above and below it, (90 - 74) / 2, so it sits evenly in
  // the rounded end on either side.
  GameObject& object = kit.Placed("Toggle", row, {1, 0.5f}, {170, 90}, {-30, 0});
  GameObject& track = kit.Stretched("Track", object);
  track.AddComponent<Image>(Palette::green, Sprite::Circle());
  kit.Placed("Knob", track, {1, 0.5f}, {74, 74}, {-8, 0})
      .AddComponent<Image>(Palette::card, Sprite::Circle());
  // A child of the track, so it covers the green pill and its knob completely when shown. Nothing
  // here shows or hides it.
  GameObject& off = kit.Stretched("Off", track);
  off.AddComponent<Image>(kOffGrey, Sprite::Circle());
  kit.Placed("Knob", off, {0, 0.5f}, {74, 74}, {8, 0})
      .AddComponent<Image>(Palette::card, Sprite::Circle());
  return object.AddComponent<platform::Toggle>();
}

platform::Toggle& SwitchRow(UiKit& kit, GameObject& panel, const char* name, const char* text,
                            Icon icon, float y, float height = kSwitchRowHeight,
                            float fontSize = 50) {
  GameObject& row = Row(kit, panel, name, height, y);
  kit.Placed("Icon", row, {0, 0.5f}, {80, 80}, {40, 0})
      .AddComponent<Image>(Palette::ink, Sprite::FromIcon(icon));
  // The insets clear the neighbours by 30 each: the icon ends at 40 + 80 = 120 from the left, and
  // the switch starts 30 + 170 = 200 from the right.
  RowLabel(kit, kit.Stretched("Text", row, 150, 0, 230, 0), text, fontSize);
  return Switch(kit, row);
}

// The two parts of a volume row that Build passes on; both point to components owned by the row's
// objects.
struct SliderRow {
  platform::Slider* slider;
  platform::TextLabel* value;
};

SliderRow VolumeRow(UiKit& kit, GameObject& panel, const char* name, const char* text, Icon icon,
                    float y) {
  GameObject& row = Row(kit, panel, name, kSliderRowHeight, y);
  kit.Placed("Icon", row, {0, 1}, {60, 60}, {40, -14})
      .AddComponent<Image>(Palette::ink, Sprite::FromIcon(icon));
  RowLabel(kit, kit.Stretched("Text", row, 120, 80, 160, 10), text, 40);
  auto& value = kit.Placed("Value", row, {1, 1}, {150, 60}, {-30, -14})
                    .AddComponent<platform::TextLabel>("100%", 40);
  value.color = Palette::muted;
  value.fontStyle = platform::FontStyle::Bold;
  value.alignment = platform::TextAlignment::MiddleRight;

  GameObject& bar = kit.Placed("Slider", row, {0.5f, 0}, {kRowWidth - 100, 64}, {0, 18});
  kit.Placed("Track", bar, {0.5f, 0.5f}, {kRowWidth - 100, 20})
      .AddComponent<Image>(kOffGrey, Sprite::Circle());
  // Re-anchored by the slider: it spans from the start to the value.
  GameObject& fillArea = kit.Placed("FillArea", bar, {0.5f, 0.5f}, {kRowWidth - 100, 20});
  kit.Stretched("Fill", fillArea).AddComponent<Image>(Palette::orange, Sprite::Circle());
  GameObject& handle = kit.Placed("Handle", bar, {1, 0.5f}, {60, 60});
  handle.AddComponent<Image>(Palette::card, Sprite::Circle());
  kit.Placed("Dot", handle, {0.5f, 0.5f}, {30, 30})
      .AddComponent<Image>(Palette::orange, Sprite::Circle());
  auto& slider = bar.AddComponent<platform::Slider>();
  // These paths are relative to the slider's own object and must match the names given to the
  // children above.
  slider.fillPath = "FillArea/Fill";
  slider.handlePath = "Handle";
  return {&slider, &value};
}

}  // namespace

platform::Toggle& SettingsPanel::AddSwitchRow(UiKit& kit, GameObject& panel, const char* name,
                                              const char* text, Icon icon, float& top, float height,
                                              float fontSize) {
  // Steps down by the gap and half the height to find the middle, then moves `top` to the row's
  // lower edge. With top at 0 and height 120, the row sits at -80 and top becomes -140.
  const float y = top - kRowGap - height / 2;
  top = y - height / 2;
  return SwitchRow(kit, panel, name, text, icon, y, height, fontSize);
}

float SettingsPanel::Build(UiKit& kit, GameObject& root, GameObject& panel, float top) {
  const AssetWiring wire(root.GetEngine().Assets());
  float y = top - kSwitchRowHeight / 2;
  // Returns the middle of the current row and moves y to the middle of the following one: half of
  // each height plus the gap. From a switch row to a slider row that is (120 + 150) / 2 + 20 =
  // 155. Each call must name the true height of the row after it, and the calls must run in the
  // order the rows appear.
  auto next = [&y](float height, float following) {
    const float at = y;
    y -= (height + following) / 2 + kRowGap;
    return at;
  };
  auto& settings = panel.AddComponent<SettingsManager>();
  settings.appSoundToggle = &SwitchRow(kit, panel, "Sound", "SOUND", Icon::Sound,
                                       next(kSwitchRowHeight, kSwitchRowHeight));
  settings.gameMusicToggle = &SwitchRow(kit, panel, "Music", "MUSIC", Icon::Music,
                                        next(kSwitchRowHeight, kSwitchRowHeight));
  settings.vibrationToggle = &SwitchRow(kit, panel, "Vibration", "VIBRATION", Icon::Vibrate,
                                        next(kSwitchRowHeight, kSliderRowHeight));
  settings.isGameMusicEnabled = wire.Variable<bool>("isGameMusicEnabled");
  settings.isVibrationEnabled = wire.Variable<bool>("isVibrationEnabled");

  auto& volumes = root.AddComponent<VolumeSettings>();
  const SliderRow music = VolumeRow(kit, panel, "MusicVolume", "MUSIC & COURT", Icon::Music,
                                    next(kSliderRowHeight, kSliderRowHeight));
  // The last row has nothing after it, so a following height of 0 leaves y one gap below its lower
  // edge.
  const SliderRow effects =
      VolumeRow(kit, panel, "EffectsVolume", "EFFECTS", Icon::Sound, next(kSliderRowHeight, 0));
  volumes.musicSlider = music.slider;
  volumes.musicValue = music.value;
  volumes.effectsSlider = effects.slider;
  volumes.effectsValue = effects.value;
  // Takes back that trailing gap, since AddSwitchRow adds its own. With top at 0, the rows sit at
  // -60, -200, -340, -495 and -665, y ends at -760, and the result is -740, the lower edge of the
  // effects row.
  return y + kRowGap;
}

}  // namespace hoopcraft
