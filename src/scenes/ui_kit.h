#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/app/engine.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"

namespace hoopcraft {

namespace platform {
class Button;
class TextLabel;
}  // namespace platform

// The look of the game's screens and the pieces they are made of, so that every panel shares
// one palette and one shape language: white rounded cards on a dimmed court, a round badge
// over each card, pill-shaped buttons with a darker lip, bold text sized for a phone held at
// arm's length. Sizes are canvas units of the 1080×1920 portrait reference.
class UiKit {
 public:
  struct Palette {
    static inline const glm::vec4 ink = platform::ColorFromHex(0x1d2b53);
    static inline const glm::vec4 muted = platform::ColorFromHex(0x6b7794);
    static inline const glm::vec4 card = platform::ColorFromHex(0xffffff);
    static inline const glm::vec4 row = platform::ColorFromHex(0xeef1f8);
    static inline const glm::vec4 backdrop = platform::ColorFromHex(0x0b1020, 0.66f);
    static inline const glm::vec4 shade = platform::ColorFromHex(0x000000, 0.42f);
    static inline const glm::vec4 orange = platform::ColorFromHex(0xff7a1a);
    static inline const glm::vec4 navy = platform::ColorFromHex(0x2b3a67);
    static inline const glm::vec4 red = platform::ColorFromHex(0xe63946);
    static inline const glm::vec4 green = platform::ColorFromHex(0x2bb673);
    static inline const glm::vec4 gold = platform::ColorFromHex(0xffc233);
    static inline const glm::vec4 loading = platform::ColorFromHex(0x15203f);
  };

  explicit UiKit(platform::Engine& engine) : _engine(engine) {}

  // An element filling its parent less the margins.
  platform::GameObject& Stretched(const std::string& name, platform::GameObject& parent,
                                  float left = 0, float bottom = 0, float right = 0, float top = 0);
  // An element whose pivot sits at `anchor` of the parent, moved by `offset`.
  platform::GameObject& Placed(const std::string& name, platform::GameObject& parent,
                               glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0));
  // A place kept for a display that later work fills: a named, empty rectangle.
  platform::GameObject& Slot(const std::string& name, platform::GameObject& parent,
                             glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0));

  // A full-screen panel with the CanvasGroup that the loader fades, and a FocusScope: the keys
  // act on the panel shown.
  platform::GameObject& Panel(const std::string& name, platform::GameObject& parent, bool active);
  // Dims the court under a panel and keeps presses from reaching it.
  void Backdrop(platform::GameObject& panel);
  // A white card centred in the panel, on a soft shadow.
  void Card(platform::GameObject& panel, glm::vec2 size, float centreY = 0);
  // A round badge with an icon, centred on `centre` (a card's top edge).
  void Badge(platform::GameObject& panel, platform::Icon icon, glm::vec4 colour, glm::vec2 centre);

  platform::TextLabel& Label(const std::string& name, platform::GameObject& parent, glm::vec2 size,
                             glm::vec2 offset, const std::string& text, float fontSize,
                             glm::vec4 colour, bool bold = true);
  // A pill with a darker lip under it, an icon on the left and a label: the face of buttons
  // and of the tap-to-play prompt.
  platform::GameObject& Pill(const std::string& name, platform::GameObject& parent,
                             glm::vec2 anchor, glm::vec2 size, glm::vec2 offset,
                             platform::Icon icon, const std::string& text, glm::vec4 colour);
  platform::Button& PillButton(const std::string& name, platform::GameObject& parent,
                               glm::vec2 size, glm::vec2 offset, platform::Icon icon,
                               const std::string& text, glm::vec4 colour);
  // A round icon button for the corners of the screen.
  platform::Button& RoundButton(const std::string& name, platform::GameObject& parent,
                                glm::vec2 anchor, glm::vec2 offset, platform::Icon icon);

 private:
  // The width of a line of bold text, for centring an icon and a label together.
  float TextWidth(const std::string& text, float fontSize) const;

  platform::Engine& _engine;
};

}  // namespace hoopcraft
