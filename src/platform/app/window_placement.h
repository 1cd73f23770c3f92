#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace hoopcraft::platform {

class PreferenceStore;

// Where the game's window goes on the desktop, and what the player left it as: plain
// arithmetic on display areas, plus the preference keys it is remembered under.
//
// Sizes and positions are in the desktop's screen units, of the window's client area (its
// decorations lie around it).
struct WindowPlacement {
  // The game is a portrait phone game: it opens as the largest 9:16 window that fits, but
  // never larger than a phone's 1080 × 1920.
  static constexpr glm::ivec2 kLargestOpeningSize{1080, 1920};
  // Smaller than this, the menus' text gets too small to read: a third of the reference layout.
  static constexpr glm::ivec2 kSmallestSize{360, 640};

  static constexpr const char* kXKey = "WindowX";
  static constexpr const char* kYKey = "WindowY";
  static constexpr const char* kWidthKey = "WindowWidth";
  static constexpr const char* kHeightKey = "WindowHeight";
  static constexpr const char* kFullscreenKey = "WindowFullscreen";

  // A part of the desktop: a display's area, less its panels and task bars.
  struct Area {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
    bool Contains(glm::ivec2 point) const;
  };
  // The window manager's decorations around the client area.
  struct Frame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    glm::ivec2 Extra() const { return {left + right, top + bottom}; }
  };

  glm::ivec2 position{0};
  glm::ivec2 size{0};
  bool fullscreen = false;

  bool operator==(const WindowPlacement&) const = default;

  // The largest 9:16 client area that fits in `room` (at most kLargestOpeningSize).
  static glm::ivec2 PortraitFit(glm::ivec2 room);
  // The opening window: PortraitFit of the area less the frame, centred in the area with its
  // frame.
  static WindowPlacement Opening(const Area& usable, const Frame& frame);
  // `size` centred in the area, its frame included.
  static glm::ivec2 Centred(const Area& usable, glm::ivec2 size, const Frame& frame);
  // kSmallestSize, or less where the area cannot hold that much.
  static glm::ivec2 SmallestSize(const Area& usable, const Frame& frame);

  // What the player left, made to fit today's desktop: on the display its middle lies on (the
  // first one, if it lies on none any more), no smaller than SmallestSize and no larger than
  // that display's area, and moved inside it. Nullopt when `areas` is empty.
  static std::optional<WindowPlacement> Restored(const WindowPlacement& saved,
                                                 const std::vector<Area>& areas,
                                                 const Frame& frame);

  // The placement saved in the store; nullopt when none is, or when it cannot be a window (a
  // side below 1 or beyond 16384 units, a place more than 2^20 units out).
  static std::optional<WindowPlacement> Load(PreferenceStore& store);
  void Save(PreferenceStore& store) const;
};

}  // namespace hoopcraft::platform
