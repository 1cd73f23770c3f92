/*
 * Runs the cycle of a house advert: load, show, count down, close, load again. A per-frame
 * callback drives Tick, which counts down the load time or, while an advert shows, the time until
 * it can be closed. ShowInterstitial builds the overlay, ShowCountdown swaps the counter for the
 * close button, and Close removes the overlay, starts the next load and raises the completion. The
 * flags _running, _loaded and _showing decide which step is open.
 */
#include "platform/services/house_adverts.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/input/keyboard.h"
#include "platform/render/color.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace hoopcraft::platform {
namespace {

const glm::vec4 kBackdrop = ColorFromHex(0x0b1020);
const glm::vec4 kBadge = ColorFromHex(0x000000, 0.55f);
const glm::vec4 kWhite = ColorFromHex(0xffffff);
constexpr glm::vec2 kTopRight{1, 1};
constexpr glm::vec2 kCornerSize{130, 130};
// Measured from the top right corner, so negative values move inwards.
constexpr glm::vec2 kCornerOffset{-40, -40};
constexpr glm::vec2 kIconSize{70, 70};

GameObject& Stretched(Engine& engine, const char* name, GameObject& parent) {
  GameObject& object = engine.CreateObject(name, &parent);
  object.AddComponent<RectTransform>().Stretch();
  return object;
}

GameObject& Placed(Engine& engine, const char* name, GameObject& parent, glm::vec2 anchor,
                   glm::vec2 size, glm::vec2 offset = glm::vec2(0)) {
  GameObject& object = engine.CreateObject(name, &parent);
  object.AddComponent<RectTransform>().Place(anchor, size, offset);
  return object;
}

}  // namespace

HouseAdverts::HouseAdverts(Engine& engine, Options options) : _engine(engine), _options(options) {
  _frames = engine.Timers().EveryFrame(
      [this](float /*scaled*/) { Tick(_engine.Time().UnscaledDeltaTime()); });
}

HouseAdverts::~HouseAdverts() = default;

void HouseAdverts::StartService() {
  // A second start must not begin the load again and lose an advert that is ready.
  if (_running) return;
  _running = true;
  StartLoading();
}

void HouseAdverts::StartLoading() {
  _loaded = false;
  _loadLeft = _options.loadSeconds;
}

void HouseAdverts::Tick(float unscaledSeconds) {
  if (!_running) return;
  if (_showing) {
    // The tick that took the time to zero has already swapped in the close button, so nothing is
    // left to update.
    if (_closeLeft <= 0) return;
    _closeLeft -= unscaledSeconds;
    ShowCountdown();
    return;
  }
  // Without this return a loaded advert would record "loaded" again on later frames.
  if (_loaded) return;
  _loadLeft -= unscaledSeconds;
  if (_loadLeft > 0) return;
  _loaded = true;
  _engine.Events().Record("advert", {{"event", "loaded"}});
}

void HouseAdverts::ShowInterstitial() {
  if (!IsInterstitialReady()) {
    _engine.Log().Warning("house advert: asked to show one, but none is ready");
    return;
  }
  // Both values must be set before ShowCountdown, which asks CanClose. With a closeAfterSeconds of
  // 0 the close button is out at once.
  _showing = true;
  _closeLeft = _options.closeAfterSeconds;
  const std::string card = BuildOverlay();
  ShowCountdown();
  _engine.Events().Record("advert", {{"event", "shown"}, {"card", card}});
}

std::string HouseAdverts::BuildOverlay() {
  GameObject& root = _engine.CreateObject(std::string(kRootName));
  root.AddComponent<Canvas>().sortOrder = _options.sortOrder;
  root.AddComponent<CanvasGroup>();
  root.AddComponent<FocusScope>();
  _engine.KeepAcrossSceneLoads(root);
  _overlay = root.Ref();

  // Presses on the advert never reach the game under it.
  Stretched(_engine, "Backdrop", root).AddComponent<Image>(kBackdrop).raycastTarget = true;
  GameObject& card = Stretched(_engine, "Card", root);
  // Without a maker the card stays empty over the backdrop and is recorded as "blank".
  const std::string name = _cardMaker ? _cardMaker(card) : "blank";

  GameObject& countdown = Placed(_engine, "Countdown", root, kTopRight, kCornerSize, kCornerOffset);
  countdown.AddComponent<Image>(kBadge, Sprite::Circle());
  auto& number = Stretched(_engine, "Number", countdown).AddComponent<TextLabel>("", 64);
  number.color = kWhite;
  number.fontStyle = FontStyle::Bold;
  _countdown = countdown.Ref();

  // Takes the same place and size as the countdown; ShowCountdown keeps one of the two active at a
  // time.
  GameObject& close = Placed(_engine, "Close", root, kTopRight, kCornerSize, kCornerOffset);
  close.AddComponent<Image>(kBadge, Sprite::Circle());
  Placed(_engine, "Icon", close, {0.5f, 0.5f}, kIconSize)
      .AddComponent<Image>(kWhite, Sprite::FromIcon(Icon::Cross));
  auto& button = close.AddComponent<Button>();
  // Once it shows, it is the card's way back (Esc) and its main button (Space, Enter): a
  // player with one switch closes the card too.
  button.isCancel = true;
  button.isDefault = true;
  button.onClick.Register(this, &HouseAdverts::HandleCloseClicked);
  close.SetActive(false);
  _close = close.Ref();
  return name;
}

void HouseAdverts::ShowCountdown() {
  GameObject* countdown = _countdown.Get();
  GameObject* close = _close.Get();
  // The references give null once their objects are gone, and then there is nothing to update.
  if (countdown == nullptr || close == nullptr) return;
  const bool canClose = CanClose();
  countdown->SetActive(!canClose);
  close->SetActive(canClose);
  if (canClose) return;
  auto* number = countdown->FindChild("Number")->GetComponent<TextLabel>();
  // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; a 0 is not shown, because the close
  // button has taken over by then.
  number->text = std::to_string(static_cast<int>(std::ceil(_closeLeft)));
}

void HouseAdverts::HandleCloseClicked() {
  if (!CanClose()) return;
  const auto* keyboard = _engine.Service<Keyboard>();
  // The click handler is not told what pressed the button, so Escape is read from the keyboard.
  // Space and Enter count as "button".
  Close(keyboard != nullptr && keyboard->WentDown(Key::Escape) ? "escape" : "button");
}

void HouseAdverts::Close(std::string_view by) {
  _showing = false;
  // The press that closed it may still be on its way through the UI this frame.
  if (GameObject* overlay = _overlay.Get()) _engine.Destroy(*overlay);
  _overlay = {};
  _countdown = {};
  _close = {};
  _engine.Events().Record("advert", {{"event", "closed"}, {"by", by}});
  // Loading restarts before the completion is raised, so a listener finds the advert closed and
  // the next one not ready yet; asking for one there just logs the warning.
  StartLoading();
  _completed.Raise(std::string(kNetwork), std::string(kPlacement));
}

}  // namespace hoopcraft::platform
