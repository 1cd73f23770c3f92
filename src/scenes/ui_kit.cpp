/*
 * Makes the building blocks of the game's screens, from bare rectangles up to finished cards,
 * badges and buttons. Everything rests on Stretched and Placed, which create a child object and
 * lay it out; the larger pieces add images, labels and buttons to what these return. The objects
 * belong to the scene, and the kit itself holds only a reference to the engine, so it can be a
 * short-lived local. Callers get a reference back and adjust the details on it.
 */
#include "scenes/ui_kit.h"

#include <algorithm>

#include "platform/render/font_library.h"
#include "platform/render/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "ui/pill_layout.h"

namespace hoopcraft {

using platform::GameObject;
using platform::Image;
using platform::Sprite;

namespace {

constexpr float kCardCorner = 56;
// How far a pill's darker lip hangs below its face, in canvas units.
constexpr float kLipDepth = 12;

// Scales the colour alone and keeps the opacity, so a see-through pill gets an equally see-through
// lip.
glm::vec4 Darker(glm::vec4 colour) {
  return {colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f, colour.a};
}

}  // namespace

GameObject& UiKit::Stretched(const std::string& name, GameObject& parent, float left, float bottom,
                             float right, float top) {
  GameObject& object = _engine.CreateObject(name, &parent);
  object.AddComponent<platform::RectTransform>().Stretch(left, bottom, right, top);
  return object;
}

// The anchor serves as both the point on the parent and the element's own pivot: {0, 0.5} puts the
// element's left edge at the parent's left edge, and the offset moves it from there.
GameObject& UiKit::Placed(const std::string& name, GameObject& parent, glm::vec2 anchor,
                          glm::vec2 size, glm::vec2 offset) {
  GameObject& object = _engine.CreateObject(name, &parent);
  object.AddComponent<platform::RectTransform>().Place(anchor, size, offset);
  return object;
}

GameObject& UiKit::Slot(const std::string& name, GameObject& parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 offset) {
  return Placed(name, parent, anchor, size, offset);
}

GameObject& UiKit::Panel(const std::string& name, GameObject& parent, bool active) {
  GameObject& panel = Stretched(name, parent);
  panel.AddComponent<platform::CanvasGroup>();
  panel.AddComponent<platform::FocusScope>();
  // Set last, so that the group and the focus scope are already in place when a panel starts
  // hidden.
  panel.SetActive(active);
  return panel;
}

void UiKit::Backdrop(GameObject& panel) {
  auto& dim = Stretched("Backdrop", panel).AddComponent<Image>(Palette::backdrop);
  dim.raycastTarget = true;
}

void UiKit::Card(GameObject& panel, glm::vec2 size, float centreY) {
  // The shadow is 6 units larger on each side, with a corner larger by the same 6, so its curve
  // runs parallel to the card's. Being 18 lower, it hides 12 units below the card's top edge and
  // shows 24 units under its bottom. It is created before the card so that it lies beneath.
  Placed("Shadow", panel, {0.5f, 0.5f}, size + glm::vec2(12, 12), {0, centreY - 18})
      .AddComponent<Image>(Palette::shade * glm::vec4(1, 1, 1, 0.6f),
                           Sprite::RoundedRect(kCardCorner + 6));
  Placed("Card", panel, {0.5f, 0.5f}, size, {0, centreY})
      .AddComponent<Image>(Palette::card, Sprite::RoundedRect(kCardCorner));
}

void UiKit::Badge(GameObject& panel, platform::Icon icon, glm::vec4 colour, glm::vec2 centre) {
  GameObject& badge = Placed("Badge", panel, {0.5f, 0.5f}, {250, 250}, centre);
  badge.AddComponent<Image>(Palette::card, Sprite::Circle());
  // The face is 40 units smaller than the white disc, which leaves a white ring 20 units wide
  // around the colour.
  Placed("Face", badge, {0.5f, 0.5f}, {210, 210}).AddComponent<Image>(colour, Sprite::Circle());
  Placed("Icon", badge, {0.5f, 0.5f}, {116, 116})
      .AddComponent<Image>(Palette::card, Sprite::FromIcon(icon));
}

platform::TextLabel& UiKit::Label(const std::string& name, GameObject& parent, glm::vec2 size,
                                  glm::vec2 offset, const std::string& text, float fontSize,
                                  glm::vec4 colour, bool bold) {
  // Labels are placed from the parent's centre. For another anchor, lay out the element with
  // Placed or Stretched and add the TextLabel to it, as Pill does.
  auto& label = Placed(name, parent, {0.5f, 0.5f}, size, offset)
                    .AddComponent<platform::TextLabel>(text, fontSize);
  label.color = colour;
  label.fontStyle = bold ? platform::FontStyle::Bold : platform::FontStyle::Regular;
  return label;
}

GameObject& UiKit::Pill(const std::string& name, GameObject& parent, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 offset, platform::Icon icon,
                        const std::string& text, glm::vec4 colour) {
  GameObject& pill = Placed(name, parent, anchor, size, offset);
  // The lip has the pill's own size and is only shifted down, so just a 12-unit sliver of it shows
  // under the face.
  Placed("Lip", pill, {0.5f, 0.5f}, size, {0, -kLipDepth})
      .AddComponent<Image>(Darker(colour), Sprite::Circle());
  Stretched("Face", pill).AddComponent<Image>(colour, Sprite::Circle());
  // The icon and the label are centred together, as one line (PillLayout keeps them so).
  const float height = size.y;
  // All the inner sizes follow from the height. A pill 100 high has an icon of 46, a gap of 14,
  // text of size 38 and side margins of 30.
  const float iconSize = height * 0.46f;
  const float gap = height * 0.14f;
  const float fontSize = height * 0.38f;
  const float margin = height * 0.3f;
  const float textWidth = TextWidth(text, fontSize);
  // Half of what is left over goes before the icon. For a pill of 500 by 100 with text 200 wide
  // that is (500 - 46 - 14 - 200) / 2 = 120; with text 400 wide it would be 20, so the margin of
  // 30 is used instead.
  const float left = std::max(margin, (size.x - iconSize - gap - textWidth) / 2);
  GameObject& iconObject = Placed("Icon", pill, {0, 0.5f}, {iconSize, iconSize}, {left, 0});
  iconObject.AddComponent<Image>(Palette::card, Sprite::FromIcon(icon));
  // The label's box starts where the text would begin with the icon at the margin, 90 in the
  // example above, which gives it the most room the pill allows.
  auto& label = Stretched("Label", pill, margin + iconSize + gap, 0, margin, 0)
                    .AddComponent<platform::TextLabel>(text, fontSize);
  // Must stay bold as long as TextWidth measures with the bold font, or the line would be centred
  // for the wrong width.
  label.fontStyle = platform::FontStyle::Bold;
  label.alignment = platform::TextAlignment::MiddleLeft;
  label.wrap = false;
  // Gets the same margin and gap as used above, so that its own layout agrees with the first one.
  auto& layout = pill.AddComponent<PillLayout>();
  layout.icon = iconObject.GetComponent<platform::RectTransform>();
  layout.label = &label;
  layout.margin = margin;
  layout.gap = gap;
  return pill;
}

float UiKit::TextWidth(const std::string& text, float fontSize) const {
  auto* fonts = _engine.Service<platform::FontLibrary>();
  // Both the font service and the bold font may be absent; either case leads to the estimate
  // below. Four letters at size 38 then count as 4 × 38 × 0.7, about 106 units.
  const platform::Font* font = fonts ? fonts->Get(platform::FontStyle::Bold) : nullptr;
  // Without the font nothing is drawn; a typical width keeps the icon where the text would be.
  if (!font) return static_cast<float>(text.size()) * fontSize * 0.7f;
  return platform::TextLayout::Measure(*font, platform::TextLayout::DecodeUtf8(text), fontSize);
}

platform::Button& UiKit::PillButton(const std::string& name, GameObject& parent, glm::vec2 size,
                                    glm::vec2 offset, platform::Icon icon, const std::string& text,
                                    glm::vec4 colour) {
  // The button sits on the pill's root object, above the lip, face, icon and label, so they all
  // belong to one control.
  return Pill(name, parent, {0.5f, 0.5f}, size, offset, icon, text, colour)
      .AddComponent<platform::Button>();
}

platform::Button& UiKit::RoundButton(const std::string& name, GameObject& parent, glm::vec2 anchor,
                                     glm::vec2 offset, platform::Icon icon) {
  // Fixed for all round buttons. The lip hangs 8 units here instead of a pill's 12.
  constexpr glm::vec2 kSize{150, 150};
  GameObject& round = Placed(name, parent, anchor, kSize, offset);
  Placed("Lip", round, {0.5f, 0.5f}, kSize, {0, -8})
      .AddComponent<Image>(Darker(Palette::navy), Sprite::Circle());
  Stretched("Face", round).AddComponent<Image>(Palette::navy, Sprite::Circle());
  Placed("Icon", round, {0.5f, 0.5f}, {80, 80})
      .AddComponent<Image>(Palette::card, Sprite::FromIcon(icon));
  return round.AddComponent<platform::Button>();
}

}  // namespace hoopcraft
