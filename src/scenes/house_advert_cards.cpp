/*
 * Fills an advert card with one tip and returns a label for what it shows. Make steps through the
 * features in turn, asks Offers whether each has something ahead of the player and passes the
 * first that does to Show; if none does, it draws the accuracy card. Progress is read from the
 * shared assets on each call, so the turn counter is the only state that changes between cards.
 */
#include "scenes/house_advert_cards.h"

#include <fmt/format.h>

#include "platform/render/color.h"
#include "platform/scene/object_ref.h"
#include "platform/shared/value_list.h"
#include "platform/shared/variable.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scenes/ui_kit.h"

namespace hoopcraft {

using platform::GameObject;
using platform::Icon;
using platform::Image;
using platform::Sprite;
using Palette = UiKit::Palette;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kCardSize{920, 1500};
// Frame centres the picture at y 180, so it spans -130 to 490, between the title (520 to 630) and
// the name line (-290 to -170).
constexpr glm::vec2 kPictureSize{760, 620};

// The card's last line; not a button: only the advert's own close button ends it.
void CallToPlay(UiKit& kit, GameObject& card, const std::string& text) {
  kit.Label("Call", card, {840, 90}, {0, -590}, text, 50, Palette::orange);
}

glm::vec4 Opaque(const glm::vec3& colour) {
  return {colour, 1};
}

// The shared frame of every card: the white card, a title and a line under the picture.
GameObject& Frame(UiKit& kit, GameObject& card, const std::string& title, glm::vec4 colour) {
  kit.Card(card, kCardSize);
  kit.Label("Sponsor", card, {840, 60}, {0, 660}, "A HOOPCRAFT TIP", 34, Palette::muted, false);
  kit.Label("Title", card, {860, 110}, {0, 575}, title, 70, colour).wrap = false;
  return kit.Placed("Picture", card, kCentre, kPictureSize, {0, 180});
}

// A little court in its own colours: sky, ground, the shooting paint and a hoop with a ball.
void PaintCourt(UiKit& kit, GameObject& picture, const Content::Look& look) {
  // Later children are drawn over earlier ones, so the order here runs from the back of the scene
  // to the front.
  kit.Stretched("Sky", picture).AddComponent<Image>(Opaque(look.sky), Sprite::RoundedRect(40));
  // The last inset is the top one: 620 - 380 leaves the ground the lower 240 units.
  kit.Stretched("Ground", picture, 0, 0, 0, 380)
      .AddComponent<Image>(Opaque(look.ground), Sprite::RoundedRect(40));
  kit.Placed("Paint", picture, {0.5f, 0}, {420, 120}, {0, 60})
      .AddComponent<Image>(Opaque(look.paint), Sprite::RoundedRect(16));
  kit.Placed("Pole", picture, {0.5f, 0}, {26, 260}, {0, 200})
      .AddComponent<Image>(Opaque(look.pole));
  kit.Placed("Backboard", picture, {0.5f, 1}, {280, 170}, {0, -80})
      .AddComponent<Image>(Opaque(look.backboard), Sprite::RoundedRect(12));
  kit.Placed("Rim", picture, {0.5f, 1}, {150, 44}, {0, -235})
      .AddComponent<Image>(Opaque(look.rim), Sprite::Ring(10));
  kit.Placed("Ball", picture, {0.5f, 0.5f}, {110, 110}, {-150, -40})
      .AddComponent<Image>(Opaque(look.ball), Sprite::FromIcon(Icon::Ball));
}

}  // namespace

std::string HouseAdvertCards::Make(GameObject& card) {
  for (int tried = 0; tried < kFeatureCount; ++tried) {
    // The counter also moves past a refused feature. From 0, if the court is refused and the
    // throwable shown, it stands at 2 and the next card tries the court again. The cast needs the
    // enum's values to run from 0 to kFeatureCount - 1.
    const auto feature = static_cast<Feature>(_turn++ % kFeatureCount);
    if (Offers(feature)) return Show(feature, card);
  }
  return ShowAccuracy(card);
}

// Show's card methods rely on a true answer here: they read the next court or list entry without
// checking again.
bool HouseAdvertCards::Offers(Feature feature) const {
  switch (feature) {
    case Feature::NextCourt:
      return NextCourt().has_value();
    case Feature::NextThrowable: {
      const auto* list =
          _engine.Assets().Find<platform::ValueList<platform::ObjectRef>>("rewardObjects");
      // With 4 objects, index 2 still offers the last one (3 < 4) and index 3 offers nothing.
      return list != nullptr && Int("currentRewardObjectIndex") + 1 < list->Count();
    }
  }
  return false;
}

std::string HouseAdvertCards::Show(Feature feature, GameObject& card) {
  switch (feature) {
    case Feature::NextCourt:
      return ShowNextCourt(card);
    case Feature::NextThrowable:
      return ShowNextThrowable(card);
  }
  return ShowAccuracy(card);
}

// A missing variable reads as 0 rather than failing, so a card can still be drawn without it.
int32_t HouseAdvertCards::Int(std::string_view name) const {
  const auto* variable = _engine.Assets().Find<platform::Variable<int32_t>>(name);
  return variable ? variable->Value() : 0;
}

// A zone below 1, or a missing one, counts as 1, so the first court is never advertised as the
// next.
std::optional<size_t> HouseAdvertCards::NextCourt() const {
  // currentZone counts from 1, so it is also the index of the court after it.
  const auto next = static_cast<size_t>(std::max(Int("currentZone"), 1));
  // With 3 courts, zone 2 gives index 2, the last court, and zone 3 gives none.
  if (next >= _content->courts.size()) return std::nullopt;
  return next;
}

std::string HouseAdvertCards::ShowNextCourt(GameObject& card) {
  const size_t index = *NextCourt();
  const Content::Court& court = _content->courts[index];
  size_t firstLevel = 1;
  // Levels are numbered from 1 straight through the courts: after courts of 5 and 6 levels, the
  // third opens at 1 + 5 + 6 = 12.
  for (size_t i = 0; i < index; ++i) firstLevel += _content->courts[i].levels.size();
  UiKit kit(_engine);
  PaintCourt(kit, Frame(kit, card, "NEW COURT AHEAD", Palette::navy), court.look);
  kit.Label("Court", card, {840, 120}, {0, -230}, court.name, 86, Palette::ink);
  kit.Label(
      "Detail", card, {800, 140}, {0, -380},
      fmt::format("Level {} opens it, with {} levels of its own.", firstLevel, court.levels.size()),
      50, Palette::muted, false);
  CallToPlay(kit, card, "KEEP PLAYING TO GET THERE");
  return "court:" + court.name;
}

std::string HouseAdvertCards::ShowNextThrowable(GameObject& card) {
  const auto& list =
      _engine.Assets().Get<platform::ValueList<platform::ObjectRef>>("rewardObjects");
  const platform::GameObject* next = list.Get(Int("currentRewardObjectIndex") + 1).Get();
  const std::string name = next ? next->Name() : "a new throwable";
  UiKit kit(_engine);
  GameObject& picture = Frame(kit, card, "NEXT TO UNLOCK", Palette::green);
  kit.Placed("Object", picture, kCentre, {380, 380})
      .AddComponent<Image>(Palette::gold, Sprite::FromIcon(Icon::Star));
  kit.Label("Throwable", card, {840, 120}, {0, -230}, name, 86, Palette::ink);
  kit.Label("Detail", card, {800, 140}, {0, -380}, "Win levels to fill the reward bar.", 50,
            Palette::muted, false);
  CallToPlay(kit, card, "KEEP PLAYING TO UNLOCK IT");
  return "throwable:" + name;
}

// Needs nothing from Offers, which makes it fit as the fallback; without the percentage variable
// it shows 0%.
std::string HouseAdvertCards::ShowAccuracy(GameObject& card) {
  UiKit kit(_engine);
  GameObject& picture = Frame(kit, card, "YOUR AIM", Palette::gold);
  kit.Placed("Trophy", picture, kCentre, {360, 360})
      .AddComponent<Image>(Palette::gold, Sprite::FromIcon(Icon::Trophy));
  kit.Label("Accuracy", card, {840, 130}, {0, -230},
            fmt::format("{}% OF ALL THROWS", Int("allTimeArcadeShootPercentage")), 80,
            Palette::ink);
  kit.Label("Detail", card, {800, 140}, {0, -380}, "Every basket lifts it. How high can it go?", 50,
            Palette::muted, false);
  CallToPlay(kit, card, "KEEP PLAYING TO RAISE IT");
  return "accuracy";
}

}  // namespace hoopcraft
