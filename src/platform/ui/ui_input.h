#pragma once

#include <functional>
#include <optional>

#include "platform/app/engine.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/pointer_sample.h"

namespace hoopcraft::platform {

class Selectable;

// Routes the pointer to the UI (an engine service), in the engine's Input phase, before any
// game code reads the pointer that frame.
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
  using PointerSource = std::function<PointerSample()>;

  struct Hit {
    GameObject* object = nullptr;   // the element hit
    Selectable* control = nullptr;  // the control that owns it, if any
    bool interactable = false;
  };

  explicit UiInput(Engine& engine);

  // Asked once per frame; without a source the UI sees no pointer.
  void SetPointerSource(PointerSource source) { _source = std::move(source); }
  // One frame of pointer input (what the Input phase runs with the source's sample).
  void Process(const PointerSample& sample);

  bool PressTakenThisFrame() const { return _takenThisFrame; }
  bool PressTaken() const { return _pressTaken; }
  // The control being pressed, or nullptr.
  Selectable* PressedControl() const;

  // The top-most element that takes presses at a screen point.
  std::optional<Hit> HitAt(glm::vec2 screen) const;

 private:
  void Begin(const PointerSample& sample);
  void Release(const PointerSample& sample);
  void Drop();
  bool Pointer(const Selectable& control, glm::vec2 screen, struct UiPointer& out) const;

  Engine& _engine;
  PointerSource _source;
  Subscription _inputPhase;
  bool _takenThisFrame = false;
  bool _pressTaken = false;
  bool _endPressNextFrame = false;
  ObjectRef _pressedObject;
  Selectable* _pressed = nullptr;
};

}  // namespace hoopcraft::platform
