#pragma once

#include <string>

#include "platform/render/drawable.h"
#include "platform/render/font.h"
#include "platform/render/text_layout.h"

namespace hoopcraft::platform {

// Text in the world, unlit: `size` metres per em, aligned around the object's position in its
// x–y plane (readable from a camera looking along +z), or turned to face the camera.
class TextMesh : public ComponentOf<TextMesh, Drawable> {
 public:
  TextMesh() = default;
  TextMesh(const TextMesh& other);

  std::string text;
  float size = 0.5f;
  glm::vec4 color{1};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  FontStyle fontStyle = FontStyle::Bold;
  bool faceCamera = false;

  void Draw(DrawContext& context) const override;

 private:
  struct Cache {
    std::string text;
    float size = -1;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    const Font* font = nullptr;
    ArrangedText arranged;
  };
  mutable Cache _cache;
};

}  // namespace hoopcraft::platform
