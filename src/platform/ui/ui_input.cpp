/*
 * Follows one pointer press from down to up and delivers it to a control. Process runs Begin, the
 * drag or Release as the pointer's state asks; Begin and Release both use HitAt, so a tap needs
 * the same control under both ends. The pressed control is kept as a pointer with a reference to
 * its object, and Drop ends the hold on it. The taken flags are kept apart from it, since a press
 * can belong to the UI without any control to act on.
 */
#include "platform/ui/ui_input.h"

#include <unordered_map>

#include "platform/input/pointer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_walk.h"

namespace hoopcraft::platform {
namespace {

constexpr float kInvisible = 0.001f;

// A graphic counts only while enabled and marked as a raycast target; a control counts whatever
// its graphics say.
bool TakesPresses(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (!component->IsActive()) continue;
    if (dynamic_cast<const Selectable*>(component.get())) return true;
    if (const auto* graphic = dynamic_cast<const UiGraphic*>(component.get());
        graphic && graphic->enabled && graphic->raycastTarget) {
      return true;
    }
  }
  return false;
}

Selectable* ActiveControl(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (auto* control = dynamic_cast<Selectable*>(component.get());
        control && control->IsActive()) {
      return control;
    }
  }
  return nullptr;
}

}  // namespace

UiInput::UiInput(Engine& engine) : _engine(engine) {
  // Not the Input phase: the pointer settles its frame there, and handlers run in the order
  // they were added, which would make the UI depend on the order the services were installed.
  _phase = engine.Phase(FramePhase::Physics).Observe([this] {
    if (const Pointer* pointer = _engine.Service<Pointer>()) Process(*pointer);
  });
}

Selectable* UiInput::PressedControl() const {
  return _pressedObject ? _pressed : nullptr;
}

std::optional<UiInput::Hit> UiInput::HitAt(glm::vec2 screen) const {
  const std::vector<UiElement> elements = UiWalk::Collect(_engine);
  // Lets the climb below find each ancestor's element, whose interactable flag already includes
  // the groups above it. An ancestor missing from the map lies outside the canvas and ends the
  // climb.
  std::unordered_map<const GameObject*, size_t> index;
  for (size_t i = 0; i < elements.size(); ++i) index.emplace(elements[i].object, i);
  for (size_t i = elements.size(); i-- > 0;) {
    const UiElement& element = elements[i];
    if (!element.blocksRaycasts || element.alpha <= kInvisible) continue;
    if (!TakesPresses(*element.object)) continue;
    const std::optional<glm::vec2> local = element.ToLayout(screen);
    if (!local || !element.layout.Contains(*local)) continue;
    Hit hit{element.object, nullptr, false};
    // Presses bubble up to the nearest control, as far as the canvas.
    for (GameObject* at = element.object; at; at = at->Parent()) {
      auto found = index.find(at);
      if (found == index.end()) break;
      if (Selectable* control = ActiveControl(*at)) {
        hit.control = control;
        hit.interactable = control->interactable && elements[found->second].interactable;
        break;
      }
    }
    // Returned even when no control was found, so a backdrop stops the press from reaching what
    // lies under it.
    return hit;
  }
  return std::nullopt;
}

// Writes `out` only on success. Fails for a control under no canvas, or one scaled so flat that a
// screen point has no place in its layout.
bool UiInput::PointerFor(const Selectable& control, glm::vec2 screen, UiPointer& out) const {
  const std::optional<UiElement> element = UiWalk::Resolve(control.Owner());
  if (!element) return false;
  const std::optional<glm::vec2> local = element->ToLayout(screen);
  if (!local) return false;
  out = {screen, *local, element->layout};
  return true;
}

void UiInput::Drop() {
  // The reference is tested first: the control may have gone with its object, and then its flag
  // must not be touched.
  if (_pressedObject && _pressed) _pressed->_pressed = false;
  _pressedObject = {};
  _pressed = nullptr;
}

void UiInput::Begin(glm::vec2 position) {
  Drop();
  const std::optional<Hit> hit = HitAt(position);
  // Set before the checks on the control, so that a disabled button still keeps the press from the
  // game.
  _pressTaken = hit.has_value();
  _takenThisFrame = _pressTaken;
  if (!hit || !hit->control || !hit->interactable) return;
  _pressed = hit->control;
  _pressedObject = _pressed->Owner().Ref();
  _pressed->_pressed = true;
  UiPointer pointer;
  if (PointerFor(*_pressed, position, pointer)) _pressed->OnPress(pointer);
}

void UiInput::Release(glm::vec2 position) {
  Selectable* control = PressedControl();
  if (control && control->IsActive()) {
    control->_pressed = false;
    const std::optional<Hit> hit = HitAt(position);
    if (hit && hit->control == control && control->IsInteractable()) control->OnTap();
  }
  // OnTap may have removed the control's object; Drop copes with that, and `control` must not be
  // used from here on.
  Drop();
  // PressTaken has to stay true for the rest of the release frame, so clearing it waits for the
  // next Process. That happens before Begin, so a new press in that frame keeps its own flag.
  _endPressNextFrame = true;
}

void UiInput::Process(const Pointer& pointer) {
  _takenThisFrame = false;
  if (_endPressNextFrame) {
    _pressTaken = false;
    _endPressNextFrame = false;
  }
  // A control switched off or made unusable mid-press lets go of it.
  if (Selectable* control = PressedControl();
      control && (!control->IsActive() || !control->IsInteractable())) {
    Drop();
  }
  const glm::vec2 position = pointer.Position();
  if (pointer.WentDown()) Begin(position);
  // The frame of the press is left out because OnPress has already had that position. Down and up
  // in one frame run Begin and then Release, so a very quick tap still counts.
  if (pointer.Held() && !pointer.WentDown()) {
    UiPointer drag;
    if (Selectable* control = PressedControl(); control && PointerFor(*control, position, drag)) {
      control->OnDrag(drag);
    }
  }
  if (pointer.WentUp()) Release(position);
}

}  // namespace hoopcraft::platform
