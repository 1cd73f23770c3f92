#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/app/engine.h"
#include "platform/input/keyboard.h"
#include "platform/render/drawable.h"
#include "platform/render/quad_layer.h"
#include "platform/scene/object_ref.h"

namespace hoopcraft::platform {

class Button;
class Pointer;
class Selectable;

// The UI by keyboard (an engine service that runs at the start of each frame's Physics phase,
// as UiInput does, once the keyboard has settled its frame).
//
// - The keys act on the panel on top: the FocusScope drawn last among those that a press could
//   reach (no enclosing group hides it or lets presses through). Where the UI has no scope at
//   all, the whole UI is one panel.
// - Tab and Shift+Tab move the focus forwards and backwards, round, among the panel's controls
//   that a key can press (Selectable::HasSubmit), that are focusable, usable and reachable, in
//   draw order. The painter draws a ring around the focused control.
// - Space or Enter presses the focused control, or with none focused the panel's main button
//   (Button::isDefault). Escape presses the panel's way back (Button::isCancel). Any other key
//   presses the panel's button whose shortcutKey it is.
// - A key press does what a tap does (Selectable::Submit). Each press of a frame acts on the
//   panel on top at that moment: the press before it may have changed the panel.
// - The focus goes when its control can no longer take it (gone, unusable, not on the panel
//   on top) and when the pointer goes down: the mouse and the finger need no ring.
class UiFocus : public EngineService {
 public:
  // The ring: its colour, its width and its gap to the control, in canvas units.
  glm::vec4 ringColor{1.0f, 0.84f, 0.25f, 1};
  float ringWidth = 10;
  float ringGap = 10;

  explicit UiFocus(Engine& engine);

  // One frame of keys (and the pointer, which takes the focus away when it goes down).
  void Process(const Keyboard& keyboard, const Pointer* pointer);

  // A press of `key` this frame pressed a control (a key that pressed nothing is free for the
  // game: the one-switch player's Space on the court).
  bool TookThisFrame(Key key) const;

  // The focused control, or nullptr.
  Selectable* Focused() const;
  // Puts the focus on a control of the panel on top that can take it (true), or on none
  // (nullptr); a control that cannot take it leaves the focus as it was (false).
  bool Focus(Selectable* control);
  // The controls Tab moves among, in order.
  std::vector<Selectable*> FocusOrder() const;

  // Draws the ring around the focused control (UiPainter calls it after the UI).
  void PaintRing(QuadLayer& layer, const DrawResources& resources) const;

 private:
  // The usable, reachable controls of the panel on top, in draw order.
  std::vector<Selectable*> PanelControls() const;
  // Each returns whether the key pressed (or, for Tab, moved to) a control.
  bool Act(const KeyPress& press);
  bool MoveFocus(bool backwards);
  bool Submit();
  bool PressButton(bool (*wanted)(const Button&, Key), Key key);
  void DropFocusIfLost();

  Engine& _engine;
  Subscription _phase;
  ObjectRef _focusedObject;
  Selectable* _focused = nullptr;
  std::vector<Key> _taken;
};

}  // namespace hoopcraft::platform
