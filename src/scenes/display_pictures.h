#pragma once

#include "platform/render/sprite.h"
#include "scenes/content.h"

namespace hoopcraft {

// The pictures of the progress and health displays, drawn by the game (PictureCanvas) in the
// menus' palette. Each sprite is named after what it shows, so that a test or a script can tell
// which one an image holds ("levelPassed", "court:Schoolyard").
class DisplayPictures {
 public:
  DisplayPictures() = delete;

  // A likeness of the court in its own colours: its sky and floor, the lane, the board with
  // its square, the ring and the pole, in a rounded frame.
  static platform::Sprite CourtBadge(const Content::Court& court);

  // The level icons of the court's row.
  static platform::Sprite LevelPassed();
  static platform::Sprite LevelFailed();
  static platform::Sprite LevelCurrent();
  static platform::Sprite LevelComing();
  // For a player who asked for colour-safe signals: the passed level on a pale disc with a dark
  // tick, the failed one on a dark disc with a white cross, so that lightness tells them apart
  // as well as hue and shape.
  static platform::Sprite SafeLevelPassed();
  static platform::Sprite SafeLevelFailed();

  // The basket icons: a basket scored, and one still to score.
  static platform::Sprite BasketScored();
  static platform::Sprite BasketToScore();
  // For colour-safe signals: a white ball scored, a dark empty disc to score.
  static platform::Sprite SafeBasketScored();
  static platform::Sprite SafeBasketToScore();

  // An item of the health row.
  static platform::Sprite Heart();
  // A health item spent, for colour-safe signals: a hollow heart struck through.
  static platform::Sprite HeartMissed();
};

}  // namespace hoopcraft
