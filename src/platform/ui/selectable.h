#pragma once

#include <glm/glm.hpp>

#include "platform/render/rect.h"
#include "platform/scene/component.h"

namespace hoopcraft::platform {

// The pointer as a control sees it.
struct UiPointer {
  glm::vec2 screen{0};  // pixels, origin upper left, y down
  glm::vec2 local{0};   // in the control's layout rectangle frame (canvas units)
  Rect layout;          // the control's laid-out rectangle
};

// The base of the controls that take presses: buttons, toggles, sliders. A control takes the
// presses that land in its own rectangle. While pressed it shows `pressedTint` and shrinks to
// `pressedScale`; when it cannot be used (its flag, or an enclosing canvas group, is off) it
// shows `disabledTint`. Tints multiply the colours of the control and everything inside it.
//
// Controls that a key can press (Submit) take part in the keyboard's focus (UiFocus) unless
// `focusable` is off.
class Selectable : public Component {
 public:
  bool interactable = true;
  // Off: Tab passes it by (a large tap area that a ring around would only clutter).
  bool focusable = true;
  glm::vec4 pressedTint{0.82f, 0.82f, 0.82f, 1};
  glm::vec4 disabledTint{0.7f, 0.7f, 0.7f, 0.55f};
  float pressedScale = 0.95f;

  // Active, its own flag on, and every enclosing canvas group interactable.
  bool IsInteractable() const;
  // A press could reach it: it is inside a canvas, and no enclosing canvas group blocks
  // raycasts or hides it (alpha 0). Covering elements are not considered.
  bool IsReachable() const;
  bool IsPressed() const { return _pressed; }
  glm::vec4 TintFor(bool usable) const;

  // What Space or Enter does to the control, the same as a tap: false when it did nothing (it
  // cannot be used, or this kind of control has no key press).
  virtual bool Submit() { return false; }
  // This kind of control has a key press (buttons and toggles; a slider has none).
  virtual bool HasSubmit() const { return false; }

 protected:
  friend class UiInput;
  // The pointer went down on the control.
  virtual void OnPress(const UiPointer& /*pointer*/) {}
  // Each later frame while the press lasts.
  virtual void OnDrag(const UiPointer& /*pointer*/) {}
  // Released over the control, which is still usable.
  virtual void OnTap() = 0;

 private:
  bool _pressed = false;
};

}  // namespace hoopcraft::platform
