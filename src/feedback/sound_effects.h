#pragma once

#include "platform/audio/synth_score.h"

namespace hoopcraft {

// The game's short sounds, as synthesiser scores: each is the recipe of one clip.
class SoundEffects {
 public:
  SoundEffects() = delete;

  // A short whoosh as the ball leaves the hand.
  static platform::SynthScore Throw();
  // The ball's thud on the court.
  static platform::SynthScore GroundBounce();
  // A hollow knock on the backboard.
  static platform::SynthScore BackboardKnock();
  // The ring's metallic clang.
  static platform::SynthScore RimClang();
  // The net's swish under a basket.
  static platform::SynthScore NetSwish();
  // A bright two-note chime.
  static platform::SynthScore CoinChime();
  // A button's click.
  static platform::SynthScore ButtonClick();
  // A falling phrase of four notes, the last one sagging.
  static platform::SynthScore LevelFailed();
  // A short rising fanfare.
  static platform::SynthScore DailyGiftFanfare();
  // The defender's shoe squeak and push off the floor.
  static platform::SynthScore DefenderJump();
  // The ball striking the turning hoop: a dull knock and a low ring.
  static platform::SynthScore HoopHit();
};

}  // namespace hoopcraft
