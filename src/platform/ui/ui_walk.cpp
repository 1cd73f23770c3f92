/*
 * Flattens the trees under the canvases into a list in draw order, giving each element its layout
 * rectangle, its matrix to the screen and the alpha, tint and flags gathered on the way down.
 * Collect lists everything, parents before children; Resolve works out a single object from its
 * outermost canvas down. Both build on Root and Child, so a change to placement belongs there.
 * Child starts from a copy of its parent's element, which is how state is inherited.
 */
#include "platform/ui/ui_walk.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/app/engine.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace hoopcraft::platform {
namespace {

// Skips destroyed components but not inactive ones; callers that care about activity test it
// themselves.
template <class C>
const C* LiveComponent(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (const auto* typed = dynamic_cast<const C*>(component.get());
        typed && !typed->IsDestroyed()) {
      return typed;
    }
  }
  return nullptr;
}

const Canvas* CanvasOf(const GameObject& object) {
  const Canvas* canvas = LiveComponent<Canvas>(object);
  return canvas;
}

// Groups can only restrict what they inherit: alpha 0.5 inside alpha 0.5 gives 0.25, and a flag
// switched off above cannot be switched on again below. It has to run before ApplySelectable,
// which reads the interactable flag to choose the tint.
void ApplyGroup(UiElement& element, const GameObject& object) {
  if (const CanvasGroup* group = LiveComponent<CanvasGroup>(object)) {
    element.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    element.interactable = element.interactable && group->interactable;
    element.blocksRaycasts = element.blocksRaycasts && group->blocksRaycasts;
  }
}

void ApplySelectable(UiElement& element, const GameObject& object) {
  const Selectable* control = LiveComponent<Selectable>(object);
  if (!control) return;
  element.tint *= control->TintFor(element.interactable && control->interactable);
  if (control->IsPressed()) {
    // Scales about the centre of the rectangle. The matrices apply to a point last to first:
    // centre to the origin, scale, then back. With the centre at x = 100 and a pressedScale of
    // 0.9, a point at 200 lands at 190. Children copy this matrix, so they shrink with the
    // control.
    const glm::vec2 centre = element.layout.Center();
    element.toScreen = glm::translate(element.toScreen, glm::vec3(centre, 0));
    element.toScreen =
        glm::scale(element.toScreen, glm::vec3(control->pressedScale, control->pressedScale, 1));
    element.toScreen = glm::translate(element.toScreen, glm::vec3(-centre, 0));
  }
}

void FinishElement(UiElement& element) {
  // The length of the matrix's y column is the number of pixels one unit along the layout's y axis
  // covers, whatever the rotation. Taken last, so it includes the pressed scale.
  element.pixelsPerUnit = glm::length(glm::vec3(element.toScreen[1]));
}

}  // namespace

Rect UiElement::ScreenBounds() const {
  const glm::vec2 corners[4] = {
      layout.min, {layout.Max().x, layout.min.y}, layout.Max(), {layout.min.x, layout.Max().y}};
  glm::vec2 low(std::numeric_limits<float>::max());
  glm::vec2 high(std::numeric_limits<float>::lowest());
  // A rotated rectangle can have any of its corners outermost, so all four are needed.
  for (const glm::vec2& corner : corners) {
    const glm::vec2 p(toScreen * glm::vec4(corner, 0, 1));
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return Rect{low, high - low};
}

std::optional<glm::vec2> UiElement::ToLayout(glm::vec2 screen) const {
  // Only the x–y part matters: UI lies in the plane z = 0.
  const glm::mat2 linear{glm::vec2(toScreen[0]), glm::vec2(toScreen[1])};
  const float determinant = glm::determinant(linear);
  // An element scaled to nothing on an axis has no inverse, so no screen point maps back into it.
  if (std::abs(determinant) < 1e-9f) return std::nullopt;
  return glm::inverse(linear) * (screen - glm::vec2(toScreen[3]));
}

UiElement UiWalk::Root(GameObject& canvasObject, glm::ivec2 screen) {
  const Canvas* canvas = CanvasOf(canvasObject);
  UiElement root;
  root.object = &canvasObject;
  root.rect = LiveComponent<RectTransform>(canvasObject);
  root.layout = canvas->RectFor(screen);
  root.textScale = canvas->textScale;
  // Canvas units run up from the lower left; screen pixels run down from the upper left.
  const float scale = canvas->ScaleFor(screen);
  // On a screen 1080 pixels high with scale 0.5, canvas y = 0 lands at pixel 1080 and y = 100 at
  // 1030.
  root.toScreen = glm::translate(glm::mat4(1), glm::vec3(0, static_cast<float>(screen.y), 0));
  root.toScreen = glm::scale(root.toScreen, glm::vec3(scale, -scale, 1));
  ApplyGroup(root, canvasObject);
  ApplySelectable(root, canvasObject);
  FinishElement(root);
  return root;
}

UiElement UiWalk::Child(const UiElement& parent, GameObject& object) {
  UiElement element = parent;
  element.object = &object;
  element.depth = parent.depth + 1;
  element.rect = LiveComponent<RectTransform>(object);
  // An object without a RectTransform keeps its parent's rectangle and matrix, so its own
  // Transform does not move it.
  if (element.rect) {
    element.layout = element.rect->LayoutIn(parent.layout);
    const Transform& transform = object.GetTransform();
    // Rotation and scale turn about the pivot, a fraction of the rectangle: from min 100 and size
    // 200, a pivot of 0.5 lies at 200. The Transform's position then shifts the result within the
    // parent's frame.
    const glm::vec2 pivot = element.layout.min + element.layout.size * element.rect->pivot;
    const glm::vec3 offset(glm::vec2(transform.LocalPosition()), 0);
    glm::mat4 local = glm::translate(glm::mat4(1), glm::vec3(pivot, 0) + offset);
    local *= glm::mat4_cast(transform.LocalRotation());
    local = glm::scale(local, transform.LocalScale());
    local = glm::translate(local, glm::vec3(-pivot, 0));
    element.toScreen = parent.toScreen * local;
  }
  ApplyGroup(element, object);
  ApplySelectable(element, object);
  FinishElement(element);
  return element;
}

void UiWalk::Descend(const UiElement& parent, std::vector<UiElement>& out) {
  for (const auto& child : parent.object->Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    out.push_back(Child(parent, *child));
    // A copy, not a reference: the recursion appends to the same vector, which may move its
    // storage and leave a reference to the parent dangling.
    const UiElement placed = out.back();
    Descend(placed, out);
  }
}

std::vector<UiElement> UiWalk::Collect(const Engine& engine) {
  // The outermost canvases, in tree order.
  std::vector<std::pair<const Canvas*, GameObject*>> canvases;
  std::vector<GameObject*> stack;
  // Pushed in reverse so that the first root is popped first. That yields tree order, which the
  // stable sort keeps among canvases of equal sortOrder.
  for (auto it = engine.Roots().rbegin(); it != engine.Roots().rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    if (!object->ActiveSelf() || object->IsDestroyed()) continue;
    if (const Canvas* canvas = CanvasOf(*object); canvas && canvas->IsActive()) {
      canvases.emplace_back(canvas, object);
      // Does not look inside: a nested canvas is reached by Descend as an ordinary element of the
      // outer one, and its own sortOrder plays no part.
      continue;
    }
    for (auto it = object->Children().rbegin(); it != object->Children().rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
    return a.first->sortOrder < b.first->sortOrder;
  });
  const glm::ivec2 screen = Renderer::ScreenSizeOf(engine);
  std::vector<UiElement> elements;
  for (const auto& [canvas, object] : canvases) {
    elements.push_back(Root(*object, screen));
    const UiElement root = elements.back();
    Descend(root, elements);
  }
  return elements;
}

std::optional<UiElement> UiWalk::Resolve(const GameObject& object) {
  GameObject* canvasObject = nullptr;
  for (auto* at = const_cast<GameObject*>(&object); at; at = at->Parent()) {
    if (CanvasOf(*at)) canvasObject = at;  // keep climbing: the outermost canvas rules
  }
  if (!canvasObject) return std::nullopt;
  const glm::ivec2 screen = Renderer::ScreenSizeOf(object.GetEngine());
  // From the canvas down, parent before child: by recursion rather than a list of the chain,
  // since labels resolve themselves every frame and the menu allocates nothing.
  auto element = [&](auto& self, GameObject& at) -> UiElement {
    // Climbs to the canvas first and builds on the way back: for a label in a panel, Root for the
    // canvas, then Child for the panel, then for the label. The climb ends because canvasObject is
    // the object itself or one of its ancestors.
    if (&at == canvasObject) return Root(at, screen);
    return Child(self(self, *at.Parent()), at);
  };
  return element(element, const_cast<GameObject&>(object));
}

}  // namespace hoopcraft::platform
