#pragma once

#include <optional>

#include "platform/app/engine.h"
#include "platform/scene/object_ref.h"

namespace hoopcraft::platform {

class Pointer;
class Selectable;

// Routes the pointer (the Pointer service) to the UI: an engine service that runs at the start
// of each frame's Physics phase, when every Input-phase handler has settled the pointer's frame
// state and before any component's OnUpdate reads it.
//
// A press goes to the top-most element under it (later in draw order is on top) that takes
// presses: a control, or a graphic with raycastTarget. Elements under a canvas group with
// blocksRaycasts off, or with a combined alpha of 0, are skipped. The press then belongs to
// the nearest control on that element or above it, if any; a control that is not interactable
// still takes the press but does nothing. A tap (release over the same control) acts on it.
//
// PressTakenThisFrame() says that the UI took this frame's press, so that gesture code reading
// the raw pointer can leave it alone; PressTaken() holds from that press's frame through its
// release frame.
class UiInput : public EngineService {
 public:
  struct Hit {
    GameObject* object = nullptr;   // the element hit
    Selectable* control = nullptr;  // the control that owns it, if any
    bool interactable = false;
  };

  explicit UiInput(Engine& engine);

  // One frame of pointer input: what the Physics phase runs with the Pointer service, when
  // there is one.
  void Process(const Pointer& pointer);

  bool PressTakenThisFrame() const { return _takenThisFrame; }
  bool PressTaken() const { return _pressTaken; }
  // The control being pressed, or nullptr.
  Selectable* PressedControl() const;

  // The top-most element that takes presses at a screen point (pixels, origin upper left).
  std::optional<Hit> HitAt(glm::vec2 screen) const;

 private:
  void Begin(glm::vec2 position);
  void Release(glm::vec2 position);
  void Drop();
  bool PointerFor(const Selectable& control, glm::vec2 screen, struct UiPointer& out) const;

  Engine& _engine;
  Subscription _phase;
  bool _takenThisFrame = false;
  bool _pressTaken = false;
  bool _endPressNextFrame = false;
  ObjectRef _pressedObject;
  Selectable* _pressed = nullptr;
};

}  // namespace hoopcraft::platform
