/*
 * Turns a frame's key presses into focus moves and control presses. Process forgets the keys taken
 * last frame, drops a focus that no longer holds, then hands the presses one by one to Act. Act
 * asks PanelControls for the controls afresh through its helpers, so a press that opens or closes
 * a panel changes what the next one reaches. The focus is a control pointer paired with a
 * reference to its object, and PaintRing reads that same pair.
 */
#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <optional>

#include "platform/input/pointer.h"
#include "platform/render/sprite_painter.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_scope.h"
#include "platform/ui/ui_walk.h"

namespace hoopcraft::platform {
namespace {

constexpr float kInvisible = 0.001f;

// The first active component that is a C or derives from it, so asking for Selectable also finds a
// Button.
template <class C>
C* ActiveComponent(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (auto* typed = dynamic_cast<C*>(component.get()); typed && typed->IsActive()) return typed;
  }
  return nullptr;
}

bool Reachable(const UiElement& element) {
  return element.blocksRaycasts && element.alpha > kInvisible;
}

bool TakesFocus(const Selectable& control) {
  return control.focusable && control.HasSubmit();
}

}  // namespace

UiFocus::UiFocus(Engine& engine) : _engine(engine) {
  _phase = engine.Phase(FramePhase::Physics).Observe([this] {
    if (const Keyboard* keyboard = _engine.Service<Keyboard>()) {
      Process(*keyboard, _engine.Service<Pointer>());
    }
  });
}

// The raw pointer is given out only while the object reference still holds; go through here rather
// than reading _focused before using the control.
Selectable* UiFocus::Focused() const {
  return _focusedObject ? _focused : nullptr;
}

std::vector<Selectable*> UiFocus::PanelControls() const {
  const std::vector<UiElement> elements = UiWalk::Collect(_engine);
  std::optional<size_t> scope;
  bool anyScope = false;
  // Backwards, since later elements are drawn on top. A scope that cannot be reached sets anyScope
  // but lets the search go on to the ones below it.
  for (size_t i = elements.size(); i-- > 0 && !scope;) {
    if (!ActiveComponent<FocusScope>(*elements[i].object)) continue;
    anyScope = true;
    if (Reachable(elements[i])) scope = i;
  }
  std::vector<Selectable*> controls;
  // Panels there are, but none can be reached: no key reaches anything either.
  if (anyScope && !scope) return controls;
  size_t begin = 0;
  size_t end = elements.size();
  if (scope) {
    // The scope's subtree follows it in the walk, deeper than it.
    begin = *scope + 1;
    // For a scope at index 4 with depth 2, followed by depths 3, 4, 3, 2, the range is 5 up to but
    // not including 8. The scope's own object is outside it.
    end = begin;
    while (end < elements.size() && elements[end].depth > elements[*scope].depth) ++end;
  }
  for (size_t i = begin; i < end; ++i) {
    const UiElement& element = elements[i];
    if (!Reachable(element) || !element.interactable) continue;
    auto* control = ActiveComponent<Selectable>(*element.object);
    if (control && control->interactable) controls.push_back(control);
  }
  return controls;
}

std::vector<Selectable*> UiFocus::FocusOrder() const {
  std::vector<Selectable*> order = PanelControls();
  // PanelControls keeps controls that cannot take the focus, because a button's shortcut may still
  // press them; only the Tab order leaves them out.
  std::erase_if(order, [](const Selectable* control) { return !TakesFocus(*control); });
  return order;
}

bool UiFocus::Focus(Selectable* control) {
  if (control == nullptr) {
    _focusedObject = {};
    _focused = nullptr;
    return true;
  }
  const std::vector<Selectable*> order = FocusOrder();
  if (std::find(order.begin(), order.end(), control) == order.end()) return false;
  _focused = control;
  _focusedObject = control->Owner().Ref();
  return true;
}

void UiFocus::DropFocusIfLost() {
  if (!Focused()) return;
  const std::vector<Selectable*> order = FocusOrder();
  if (std::find(order.begin(), order.end(), _focused) == order.end()) Focus(nullptr);
}

bool UiFocus::TookThisFrame(Key key) const {
  return std::find(_taken.begin(), _taken.end(), key) != _taken.end();
}

void UiFocus::Process(const Keyboard& keyboard, const Pointer* pointer) {
  _taken.clear();
  // Comes before the presses, so Enter in the same frame as a click goes to the panel's main
  // button, not to the control that had the focus.
  if (pointer && pointer->WentDown()) Focus(nullptr);
  // Only a player using the keys pays for a look at the panels.
  DropFocusIfLost();
  for (const KeyPress& press : keyboard.Presses()) {
    if (Act(press)) _taken.push_back(press.key);
  }
}

// Tab is handled before the repeat test, so holding it keeps moving the focus, while holding any
// other key presses once. The focus is checked again after each press, since the press may have
// removed or disabled the focused control.
bool UiFocus::Act(const KeyPress& press) {
  if (press.key == Key::Tab) return MoveFocus(press.shift);
  if (press.repeat) return false;
  bool pressed = false;
  switch (press.key) {
    case Key::Space:
    case Key::Enter:
      pressed = Submit();
      break;
    case Key::Escape:
      pressed = PressButton([](const Button& button, Key) { return button.isCancel; }, press.key);
      break;
    default:
      pressed = PressButton([](const Button& button, Key key) { return button.shortcutKey == key; },
                            press.key);
      break;
  }
  DropFocusIfLost();
  return pressed;
}

bool UiFocus::MoveFocus(bool backwards) {
  const std::vector<Selectable*> order = FocusOrder();
  if (order.empty()) return false;
  const auto at = std::find(order.begin(), order.end(), Focused());
  const auto count = static_cast<ptrdiff_t>(order.size());
  ptrdiff_t next = backwards ? count - 1 : 0;
  // Stepping back adds count - 1 rather than subtracting 1, so the remainder is never negative:
  // with 4 controls, back from index 0 gives (0 + 3) % 4 = 3, and forward from 3 gives 0. With no
  // focus, Tab starts at the first control and Shift+Tab at the last.
  if (at != order.end()) next = ((at - order.begin()) + (backwards ? count - 1 : 1)) % count;
  Focus(order[static_cast<size_t>(next)]);
  return true;
}

bool UiFocus::Submit() {
  if (Selectable* focused = Focused()) {
    focused->Submit();
    return true;
  }
  return PressButton([](const Button& button, Key) { return button.isDefault; }, Key::Enter);
}

// The first match in draw order wins. `wanted` is a plain function pointer, so the lambdas passed
// in cannot capture; that is why the key is handed through as an argument.
bool UiFocus::PressButton(bool (*wanted)(const Button&, Key), Key key) {
  for (Selectable* control : PanelControls()) {
    auto* button = dynamic_cast<Button*>(control);
    if (button && wanted(*button, key)) {
      button->Submit();
      return true;
    }
  }
  return false;
}

void UiFocus::PaintRing(QuadLayer& layer, const DrawResources& resources) const {
  const Selectable* focused = Focused();
  if (!focused || !resources.icons) return;
  const std::optional<UiElement> element = UiWalk::Resolve(focused->Owner());
  if (!element || element->alpha <= kInvisible) return;
  // Grows the rectangle on every side: with a gap and width of 10 each, a 200 × 80 control gets a
  // 240 × 120 ring.
  const float grow = ringGap + ringWidth;
  const Rect ring{element->layout.min - glm::vec2(grow),
                  element->layout.size + glm::vec2(2 * grow)};
  glm::vec4 color = ringColor;
  color.a *= element->alpha;
  SpritePainter::Paint(layer, element->toScreen, Sprite::Ring(ringWidth), *resources.icons, ring,
                       color, {}, false);
}

}  // namespace hoopcraft::platform
