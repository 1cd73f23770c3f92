/*
 * Integer arithmetic that turns display areas, frame widths and saved numbers into a client
 * position and size. Load only weeds out damaged values and knows nothing of displays; Restored
 * then fits a placement to the areas it is given, while Opening works one out with nothing saved.
 * The frame is taken off before a size is chosen and added back when it is placed.
 */
#include "platform/app/window_placement.h"

#include <algorithm>

#include "platform/storage/preference_store.h"

namespace hoopcraft::platform {
namespace {

// Beyond any display made: a saved size or place past these is damage, not a player's choice.
constexpr int kLargestSavedSide = 16384;
constexpr int kFarthestSavedPosition = 1 << 20;

}  // namespace

// The right and bottom edges are outside, so displays side by side do not both claim a point on
// their border: 1920 wide from 0 holds x up to 1919.
bool WindowPlacement::Area::Contains(glm::ivec2 point) const {
  return glm::all(glm::greaterThanEqual(point, origin)) &&
         glm::all(glm::lessThan(point, origin + size));
}

glm::ivec2 WindowPlacement::PortraitFit(glm::ivec2 room) {
  // The tighter side decides: a room of 1920 × 1040 gives min(1920, 585) = 585, then a height of
  // 1040. Multiplying comes first because 9 / 16 alone is 0 in integers.
  const int width = std::clamp(std::min(room.x, room.y * 9 / 16), 1, kLargestOpeningSize.x);
  return {width, std::max(1, width * 16 / 9)};
}

glm::ivec2 WindowPlacement::Centred(const Area& usable, glm::ivec2 size, const Frame& frame) {
  const glm::ivec2 outer = size + frame.Extra();
  // Centres the framed window, then steps in to the client corner. With a 30-unit title bar, 568 ×
  // 1009 in 1920 × 1040 at the origin lands at (676, 30).
  return usable.origin + (usable.size - outer) / 2 + glm::ivec2(frame.left, frame.top);
}

WindowPlacement WindowPlacement::Opening(const Area& usable, const Frame& frame) {
  WindowPlacement placement;
  placement.size = PortraitFit(usable.size - frame.Extra());
  placement.position = Centred(usable, placement.size, frame);
  return placement;
}

glm::ivec2 WindowPlacement::SmallestSize(const Area& usable, const Frame& frame) {
  return glm::max(glm::min(kSmallestSize, usable.size - frame.Extra()), glm::ivec2(1));
}

std::optional<WindowPlacement> WindowPlacement::Restored(const WindowPlacement& saved,
                                                         const std::vector<Area>& areas,
                                                         const Frame& frame) {
  if (areas.empty()) return std::nullopt;
  const glm::ivec2 middle = saved.position + saved.size / 2;
  const auto on = std::find_if(areas.begin(), areas.end(),
                               [middle](const Area& area) { return area.Contains(middle); });
  const Area& area = on != areas.end() ? *on : areas.front();
  // At least 1, as SmallestSize is, so the clamp below never gets a lower bound above its upper
  // one.
  const glm::ivec2 room = glm::max(area.size - frame.Extra(), glm::ivec2(1));
  WindowPlacement restored = saved;
  restored.size = glm::clamp(saved.size, SmallestSize(area, frame), room);
  if (on == areas.end()) {
    // Its display is gone (unplugged, or another desktop): bring it to the first one.
    restored.position = Centred(area, restored.size, frame);
    return restored;
  }
  const glm::ivec2 low = area.origin + glm::ivec2(frame.left, frame.top);
  const glm::ivec2 high =
      area.origin + area.size - restored.size - glm::ivec2(frame.right, frame.bottom);
  // Where the frame alone overfills the area, high falls below low; the max then pins the window
  // to the top left corner.
  restored.position = glm::clamp(saved.position, low, glm::max(low, high));
  return restored;
}

std::optional<WindowPlacement> WindowPlacement::Load(PreferenceStore& store) {
  if (!store.HasKey(kWidthKey) || !store.HasKey(kHeightKey)) return std::nullopt;
  WindowPlacement placement;
  placement.size = {store.GetInt(kWidthKey, 0), store.GetInt(kHeightKey, 0)};
  // Only the width and height must be present; a missing position reads as 0, a missing fullscreen
  // flag as windowed.
  if (glm::any(glm::lessThan(placement.size, glm::ivec2(1))) ||
      glm::any(glm::greaterThan(placement.size, glm::ivec2(kLargestSavedSide)))) {
    return std::nullopt;
  }
  placement.position = {store.GetInt(kXKey, 0), store.GetInt(kYKey, 0)};
  // These limits also keep Restored's sums far from overflowing an int.
  for (const int coordinate : {placement.position.x, placement.position.y}) {
    if (coordinate < -kFarthestSavedPosition || coordinate > kFarthestSavedPosition) {
      return std::nullopt;
    }
  }
  placement.fullscreen = store.GetInt(kFullscreenKey, 0) != 0;
  return placement;
}

void WindowPlacement::Save(PreferenceStore& store) const {
  store.SetInt(kXKey, position.x);
  store.SetInt(kYKey, position.y);
  store.SetInt(kWidthKey, size.x);
  store.SetInt(kHeightKey, size.y);
  store.SetInt(kFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace hoopcraft::platform
