#pragma once

#include <optional>
#include <string>

#include "feedback/audio_info.h"
#include "feedback/audio_pool.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/shared/event_channel.h"
#include "platform/shared/variable.h"

namespace hoopcraft {

// Turns game events into sounds and runs the music and the court's ambience. One instance
// lives for the whole run: a copy that comes with a reloaded scene removes its own object
// before it does anything, so the music plays on across reloads without restarting. Every
// sound goes through the pool, one player per clip, on this object.
//
// Sounds by event: a throw, the ball on the ground, backboard and rim, a basket (the rim's
// sound on the first basket channel, the net's on the second), a coin, the daily gift, the
// next-level button, and the level failed. The music switch (onGameMusicToggled, the change
// channel of `isGameMusicEnabled`) pauses the music track and plays it again; the ambience is
// left alone. Switched on when the music never started (it was off at start-up), it starts
// the music as start-up does: the track with its own volume and looping, and the court's
// ambience. The ambience follows the court in play (`selectedCourtName`) while it plays.
//
// Services used: platform::PersistentStore (required), the engine's random source.
class SoundManager : public platform::ComponentOf<SoundManager> {
 public:
  AudioInfo dailyGiftCollect;
  AudioInfo nextLevelButtonClick;
  AudioInfo gamePlay;
  AudioInfo defaultModeAmbient;
  AudioInfo beachModeAmbient;
  AudioInfo levelFailed;
  AudioInfo shoot;
  AudioInfo ballHitToTheGround;
  AudioInfo ballHitToTheBackboard;
  AudioInfo ballHitToTheRim;
  AudioInfo ballHitToTheNet;
  AudioInfo ballHitToCoin;

  platform::Variable<std::string>* gameState = nullptr;
  platform::EventChannel<platform::GameObject*>* onScoredTheShot = nullptr;
  platform::EventChannel<platform::GameObject*>* onShoot = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheGround = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheBackboard = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheRim = nullptr;
  platform::EventChannel<platform::GameObject*>* onBallHitToTheCoin = nullptr;
  // The second basket channel: the net's sound.
  platform::EventChannel<platform::GameObject*>* onScoredTheShoot = nullptr;
  platform::EventChannel<bool>* onGameMusicToggled = nullptr;
  platform::EventChannel<int32_t>* onDailyGiftCollected = nullptr;
  platform::EventChannel<void>* onNextLevelButtonClicked = nullptr;
  // The ambience of the court in play ("beach", or any other name for the default one).
  platform::Variable<std::string>* selectedCourtName = nullptr;

  // The live instance, or nullptr.
  static SoundManager* Instance() { return _instance; }

  void OnLoad() override;
  void OnActivate() override;
  void OnDestroy() override;

  void PlaySound(const AudioInfo& info);
  void StopSound(const AudioInfo& info);
  void ChangeCourtMusic(const std::string& courtName);

  void HandleOnShoot(platform::GameObject* ball);
  void HandleOnBallHitToTheGround(platform::GameObject* ball);
  void HandleOnScoredTheShot(platform::GameObject* ball);
  void HandleOnBallHitTheBackboard(platform::GameObject* ball);
  void HandleOnBallHitTheRim(platform::GameObject* ball);
  void HandleOnScoredTheShoot(platform::GameObject* ball);
  void HandleOnBallToTheCoin(platform::GameObject* ball);
  void HandleOnDailyGiftCollected(int32_t coins);
  void HandleNextLevelButtonClicked();
  void HandleOnGameMusicToggled(bool enabled);
  void HandleOnCourtChanged(const std::string& courtName);

  const std::optional<Helpers::AudioPool>& Pool() const { return _audioPool; }

 private:
  void StartMusic();
  std::string SavedCourtName() const;
  bool IsPlaying(const AudioInfo& info) const;
  void Register();
  void Unregister();

  static inline SoundManager* _instance = nullptr;
  std::optional<Helpers::AudioPool> _audioPool;
};

}  // namespace hoopcraft
