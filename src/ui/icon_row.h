#pragma once

#include "platform/scene/component.h"

namespace hoopcraft {

// Keeps a row of icon holders centred on its object: each child whose icon (its first child)
// is shown takes the next place, `spacing` canvas units apart; the others keep out of the way.
// The icon rows switch icons on and off per level, so the shown ones move together.
class IconRow : public platform::ComponentOf<IconRow> {
 public:
  float spacing = 72;
  // Children before this one are not icon holders.
  size_t firstHolder = 0;

  void OnActivate() override { Arrange(); }
  void OnUpdate() override { Arrange(); }

  void Arrange();
};

}  // namespace hoopcraft
