/*
 * Activation looks up the line renderer and the main camera; each update then turns the held
 * pointer's position into a world point, appends it to the renderer's own list and trims the
 * oldest points.
 */
#include "shooting/touch_line_drawer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/input/pointer.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

void TouchLineDrawer::OnActivate() {
  _lineRenderer = Owner().GetComponent<platform::LineRenderer>();
  if (_lineRenderer == nullptr) {
    throw std::logic_error("TouchLineDrawer on '" + Owner().Path() +
                           "' finds no line renderer on its object");
  }
  _mainCamera = platform::Camera::Main(GetEngine());
}

void TouchLineDrawer::OnUpdate() {
  const auto* pointer = GetEngine().Service<platform::Pointer>();
  if (pointer == nullptr || !pointer->Held() || _mainCamera == nullptr) return;
  const glm::vec2 at = pointer->Position();
  _lineRenderer->SetWidth(kWidth);
  _lineRenderer->AddPoint(_mainCamera->ScreenToWorldPoint({at.x, at.y, kDepth}));
  auto& points = _lineRenderer->points;
  // The floor of 2 leaves enough points for a segment and keeps a negative limit from becoming a
  // huge size.
  const auto keep = static_cast<size_t>(std::max(maxPoints, 2));
  if (points.size() > keep) {
    // With 120 to keep, a 121st point drops just the first.
    points.erase(points.begin(), points.end() - static_cast<std::ptrdiff_t>(keep));
  }
}

}  // namespace hoopcraft
