#include "scenes/hud_builder.h"

#include <glm/glm.hpp>
#include <string>

#include "core/constants/accessibility.h"
#include "input/on_board.h"
#include "input/power_bar.h"
#include "input/power_bar_v3.h"
#include "input/swiper.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "scenes/asset_wiring.h"
#include "scenes/scene_play_mode.h"
#include "ui/canvas_text_size.h"
#include "ui/handed_layout.h"
#include "ui/shown_while.h"

namespace hoopcraft {
namespace {

using platform::ColorFromHex;
using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Sprite;

// The palette: a deep navy for backs, the ball's orange for the strength, white for lines.
const glm::vec4 kBack = ColorFromHex(0x0f1b33, 0.8f);
const glm::vec4 kFrame = ColorFromHex(0xffffff, 0.9f);
const glm::vec4 kStrength = ColorFromHex(0xff8a1f);
const glm::vec4 kMarker = ColorFromHex(0xffffff);
const glm::vec4 kMarkerPointer = ColorFromHex(0xffd23f);
const glm::vec4 kMarkerEdge = ColorFromHex(0x0f1b33);

// The bar, in canvas units (1080 × 1920 reference).
constexpr glm::vec2 kBarSize{92, 760};
constexpr float kBarInset = 16;
constexpr float kBarMargin = 56;

GameObject& Element(platform::Engine& engine, const std::string& name, GameObject& parent) {
  GameObject& object = engine.CreateObject(name, &parent);
  object.AddComponent<RectTransform>();
  return object;
}

RectTransform& RectOf(GameObject& object) {
  return *object.GetComponent<RectTransform>();
}

Image& AddImage(GameObject& object, glm::vec4 color, Sprite sprite) {
  return object.AddComponent<Image>(color, sprite);
}

template <class Indicator>
void WireGestures(Indicator& indicator, const AssetWiring& wire) {
  indicator.gestureType = Abstracts::GestureType::Swipe;
  // The hint says "swipe up": upward swipes count.
  indicator.reverseDirection = true;
  indicator.onGestureStart = wire.Channel<void>("onGestureStart");
  indicator.onGesturing = wire.Channel<glm::vec2>("onGesturing");
  indicator.onGestureEnd = wire.Channel<glm::vec2>("onGestureEnd");
}

void BuildMarker(platform::Engine& engine, GameObject& bar, const AssetWiring& wire) {
  GameObject& limit = Element(engine, "limit", bar);
  // Anchored at the body's bottom edge, so that an anchored y of 0 is the empty level.
  RectTransform& rect = RectOf(limit);
  rect.anchorMin = rect.anchorMax = {0.5f, kBarInset / kBarSize.y};
  rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = {kBarSize.x + 36, 14};
  // A dark edge round the line, for colour-safe signals: the white line then stands out against
  // the orange fill that runs past it as well as against the bar's dark back.
  GameObject& edge = Element(engine, "edge", limit);
  RectOf(edge).Stretch(-5, -5, -5, -5);
  AddImage(edge, kMarkerEdge, Sprite::RoundedRect(12));
  limit.AddComponent<ShownWhile>().Show(edge, wire.Variable<bool>("isColourSafe"));
  GameObject& line = Element(engine, "line", limit);
  RectOf(line).Stretch();
  AddImage(line, kMarker, Sprite::RoundedRect(7));
  GameObject& pointer = Element(engine, "pointer", limit);
  RectOf(pointer).Place({0, 0.5f}, {60, 60}, {-52, 0});
  AddImage(pointer, kMarkerPointer, Sprite::FromIcon(platform::Icon::Play));
  // Beside the bar on the side of the court, pointing at it, in either hand.
  auto& hand = pointer.AddComponent<HandedLayout>();
  hand.isLeftHanded = wire.Variable<bool>("isLeftHanded");
  hand.turnOver = true;
}

void BuildPowerBar(platform::Engine& engine, GameObject& hud, const AssetWiring& wire) {
  GameObject& bar = Element(engine, "PowerBar", hud);
  RectOf(bar).Place({1, 0.5f}, kBarSize, {-kBarMargin, -80});
  // Shown when the first ball is placed.
  bar.AddComponent<platform::CanvasGroup>().alpha = 0;

  GameObject& background = Element(engine, "background", bar);
  RectOf(background).Stretch();
  AddImage(background, kBack, Sprite::Circle());
  GameObject& frame = Element(engine, "frame", bar);
  RectOf(frame).Stretch();
  AddImage(frame, kFrame, Sprite::Ring(6));
  GameObject& body = Element(engine, "body", bar);
  RectOf(body).Stretch(kBarInset, kBarInset, kBarInset, kBarInset);
  Image& fill = AddImage(body, kStrength, Sprite::Circle());
  fill.fillMethod = platform::FillMethod::Vertical;
  fill.fillOrigin = platform::FillOrigin::Start;
  fill.SetFillAmount(0);
  BuildMarker(engine, bar, wire);

  auto& powerBar = bar.AddComponent<PowerBar>();
  WireGestures(powerBar, wire);
  powerBar.requiredShootingPercentage = wire.Variable<float>("requiredShootingPercentage");
  powerBar.onBallCreated = wire.Channel<GameObject*>("onBallCreated");
  powerBar.onShoot = wire.Channel<GameObject*>("onShoot");
  powerBar.isLongSwipe = wire.Variable<bool>("isLongSwipe");
  powerBar.longGestureTimeLimit = Constants::Accessibility::LongSwipeSeconds;
  bar.AddComponent<HandedLayout>().isLeftHanded = wire.Variable<bool>("isLeftHanded");
}

void BuildSwiper(platform::Engine& engine, GameObject& hud, const AssetWiring& wire) {
  GameObject& swiper = Element(engine, "Swiper", hud);
  RectOf(swiper).Stretch();
  GameObject& guide = Element(engine, "guide", swiper);
  RectOf(guide).Place({0.5f, 0.18f}, {140, 560}, {0, 0});
  RectOf(guide).pivot = {0.5f, 0};
  AddImage(guide, ColorFromHex(0xffffff, 0.18f), Sprite::Circle());
  GameObject& arrow = Element(engine, "arrow", guide);
  RectOf(arrow).Place({0.5f, 1}, {110, 110}, {0, -20});
  AddImage(arrow, ColorFromHex(0xffffff, 0.85f), Sprite::FromIcon(platform::Icon::ArrowUp));
  guide.SetActive(false);
  WireGestures(swiper.AddComponent<Swiper>(), wire);
}

void Bob(platform::Engine& engine, GameObject& hand) {
  auto* tweens = engine.Service<platform::TweenService>();
  if (!tweens) return;
  // Up and down forever, the way the swipe goes; it ends with the hint's object.
  tweens->Move(hand, {0, 36, 0}, 0.7f, platform::TweenSpace::Local)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopType::Yoyo);
}

void BuildHint(platform::Engine& engine, GameObject& hud, const AssetWiring& wire) {
  GameObject& hint = Element(engine, "OnBoard", hud);
  RectOf(hint).Place({0.5f, 0.24f}, {720, 340});
  GameObject& glow = Element(engine, "glow", hint);
  RectOf(glow).Place({0.5f, 1}, {210, 210}, {0, 0});
  AddImage(glow, ColorFromHex(0xffffff, 0.2f), Sprite::Circle());
  GameObject& hand = Element(engine, "hand", glow);
  RectOf(hand).Stretch(30, 30, 30, 30);
  AddImage(hand, ColorFromHex(0xffffff), Sprite::FromIcon(platform::Icon::ArrowUp));
  Bob(engine, hand);
  GameObject& pill = Element(engine, "pill", hint);
  RectOf(pill).Place({0.5f, 0}, {620, 104});
  AddImage(pill, kBack, Sprite::RoundedRect(52));
  GameObject& label = Element(engine, "label", pill);
  RectOf(label).Stretch(20, 8, 20, 8);
  auto& text = label.AddComponent<platform::TextLabel>("swipe up to shoot", 56);
  text.fontStyle = platform::FontStyle::Bold;

  auto& onBoard = hint.AddComponent<OnBoard>();
  onBoard.onGesturingEvent = wire.Channel<glm::vec2>("onGesturing");
  onBoard.onGameStateChanged = &wire.Variable<std::string>("gameState")->ChangeChannel();
}

// The tap mode's meter, across the lower screen, in canvas units.
constexpr glm::vec2 kMeterSize{880, 64};
constexpr float kMeterHeight = 190;
constexpr float kMarkerSize = 104;
// The marker's travel: from the meter's left end to its right end, short of the rounded caps.
constexpr float kMarkerTravel = kMeterSize.x / 2 - kMeterSize.y / 2;
const glm::vec4 kMeterLow = ColorFromHex(0x2b3a67, 0.85f);
const glm::vec4 kMark = ColorFromHex(0xffffff);

void BuildPowerMeter(platform::Engine& engine, GameObject& hud, const AssetWiring& wire) {
  GameObject& meter = Element(engine, "PowerMeter", hud);
  RectOf(meter).Place({0.5f, 0}, kMeterSize, {0, kMeterHeight});
  GameObject& track = Element(engine, "track", meter);
  RectOf(track).Stretch(-10, -10, -10, -10);
  AddImage(track, kBack, Sprite::Circle());
  GameObject& groove = Element(engine, "groove", meter);
  RectOf(groove).Stretch(8, 8, 8, 8);
  AddImage(groove, kMeterLow, Sprite::Circle());
  // Power 50: the straight throw.
  GameObject& mark = Element(engine, "mark", meter);
  RectOf(mark).Place({0.5f, 0.5f}, {14, kMeterSize.y + 56});
  AddImage(mark, kMark, Sprite::RoundedRect(7));
  GameObject& notch = Element(engine, "notch", mark);
  RectOf(notch).Place({0.5f, 1}, {54, 54}, {0, 34});
  notch.GetTransform().SetLocalEulerAngles({0, 0, 180});
  AddImage(notch, kMarkerPointer, Sprite::FromIcon(platform::Icon::ArrowUp));

  // The marker is the sweep's first child, on top of the groove and the mark.
  GameObject& sweep = Element(engine, "Sweep", meter);
  RectOf(sweep).Stretch();
  GameObject& marker = Element(engine, "marker", sweep);
  RectOf(marker).Place({0.5f, 0.5f}, {kMarkerSize, kMarkerSize});
  AddImage(marker, kFrame, Sprite::Circle());
  GameObject& knob = Element(engine, "knob", marker);
  RectOf(knob).Stretch(14, 14, 14, 14);
  AddImage(knob, kStrength, Sprite::Circle());
  auto& bar = sweep.AddComponent<PowerBarV3>();
  bar.minPosX = -kMarkerTravel;
  bar.maxPosX = kMarkerTravel;
  bar.power = wire.Variable<float>("power");
  // Where the sweep stands now: the meter follows only later changes.
  RectOf(marker).anchoredPosition.x = -kMarkerTravel + bar.power->Value() / 50 * kMarkerTravel;
}

}  // namespace

void HudBuilder::AddTo(GameScene& scene, Options options) {
  scene.AddStage(GameScene::Stage::AfterCourts,
                 [options](platform::Engine& engine) { Build(engine, options); });
}

GameObject& HudBuilder::Build(platform::Engine& engine, const Options& options) {
  const AssetWiring wire(engine.Assets());
  GameObject& hud = engine.CreateObject(kRootName);
  hud.AddComponent<platform::Canvas>().sortOrder = kSortOrder;
  hud.AddComponent<CanvasTextSize>().textSizePercent = wire.Variable<int32_t>("textSizePercent");
  if (ScenePlayMode::IsTap(engine.Assets())) {
    // The first tap of a level is its first throw: no gesture hint.
    BuildPowerMeter(engine, hud, wire);
    return hud;
  }
  if (options.indicator == Indicator::PowerBar) {
    BuildPowerBar(engine, hud, wire);
  } else {
    BuildSwiper(engine, hud, wire);
  }
  BuildHint(engine, hud, wire);
  return hud;
}

}  // namespace hoopcraft
