/*
 * Adds the game's sound and haptics to the game scene as three objects, once the courts are in
 * place. AddTo only registers a stage; the work happens in Build, which creates the ambience, then
 * the sound manager with its clips and events, then the haptics. Sound and haptics find out about
 * play through shared channels looked up by name, the same names the ball and shooters are wired
 * with, so a change to one of those strings has to be made on both sides.
 */
#include "scenes/sound_builder.h"

#include <string>

#include "feedback/court_ambience.h"
#include "feedback/game_sounds.h"
#include "feedback/haptic_manager.h"
#include "feedback/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "scenes/asset_wiring.h"
#include "scenes/game_scene.h"

namespace hoopcraft {

using platform::AudioGroup;
using platform::GameObject;

namespace {

// The mix: how loud each sound plays next to the others (the clips are all made to the same
// peak), what loops, and what follows the music slider.
void SetSounds(SoundManager& sound, const platform::AssetRegistry& assets) {
  // Gives the address of the clip the registry returns, so the sound manager points at
  // registry-owned clips and depends on the registry keeping them. A new sound must be registered
  // under its GameSounds name before Build runs.
  auto clip = [&assets](std::string_view name) { return &assets.Get<platform::AudioClip>(name); };
  // Each effect names just its clip and volume. The fields left out (loop, start and group) keep
  // their defaults, so these are the entries that do not follow the music slider.
  sound.shoot = {clip(GameSounds::Throw), 0.5f};
  sound.ballHitToTheGround = {clip(GameSounds::GroundBounce), 0.8f};
  sound.ballHitToTheBackboard = {clip(GameSounds::BackboardKnock), 0.75f};
  sound.ballHitToTheRim = {clip(GameSounds::RimClang), 0.55f};
  sound.ballHitToTheNet = {clip(GameSounds::NetSwish), 0.85f};
  sound.ballHitToCoin = {clip(GameSounds::CoinChime), 0.7f};
  sound.dailyGiftCollect = {clip(GameSounds::DailyGiftFanfare), 0.8f};
  sound.nextLevelButtonClick = {clip(GameSounds::ButtonClick), 0.7f};
  sound.levelFailed = {clip(GameSounds::LevelFailed), 0.75f};
  // Random starts would take draws from the game's one random source, and with them change
  // every seeded run: the loops start at their beginning.
  sound.gamePlay = {clip(GameSounds::Music), 0.45f, true, 0, AudioGroup::Music};
  // The ambiences loop in the Music group as the music does, so one slider turns them all down
  // together. They are set a little above the music's 0.45, at 0.5 and 0.55.
  sound.defaultModeAmbient = {clip(GameSounds::TownCourtAmbience), 0.5f, true, 0,
                              AudioGroup::Music};
  sound.beachModeAmbient = {clip(GameSounds::BeachAmbience), 0.55f, true, 0, AudioGroup::Music};
}

// Independent of SetSounds: that one decides how things sound, this one when they are heard.
void WireSound(SoundManager& sound, const AssetWiring& wire) {
  sound.gameState = wire.Variable<std::string>("gameState");
  // Not to be mixed up with onScoredTheShoot below, which differs by one letter and is bound to
  // the late event. Swapping the two would swap the order of the sounds of a scored shot.
  sound.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  sound.onShoot = wire.Channel<GameObject*>("onShoot");
  sound.onBallHitToTheGround = wire.Channel<GameObject*>("onBallHitToTheGround");
  sound.onBallHitToTheBackboard = wire.Channel<GameObject*>("onBallHitToTheBackboard");
  sound.onBallHitToTheRim = wire.Channel<GameObject*>("onBallHitToTheRim");
  sound.onBallHitToTheCoin = wire.Channel<GameObject*>("onBallHitToTheCoin");
  // The ball raises it right after onScoredTheShot: the net's swish follows the rim's ring.
  sound.onScoredTheShoot = wire.Channel<GameObject*>("onLateScoredTheShot");
  // Passes on the variable's change channel and not the variable, so this field tells of a toggle
  // but cannot be asked for the current setting.
  sound.onGameMusicToggled = &wire.Variable<bool>("isGameMusicEnabled")->ChangeChannel();
  sound.onDailyGiftCollected = wire.Channel<int32_t>("onDailyGiftCollected");
  sound.onNextLevelButtonClicked = wire.Channel<void>("onNextLevelButtonClicked");
  sound.selectedCourtName = wire.Variable<std::string>("selectedCourtName");
}

// Here isVibrationEnabled is held as a variable, so the current setting can be read at any moment,
// unlike the music toggle above. A scored shot is felt on the late event, together with the net's
// swish.
void WireHaptics(HapticManager& haptics, const AssetWiring& wire) {
  haptics.isVibrationEnabled = wire.Variable<bool>("isVibrationEnabled");
  haptics.gameState = wire.Variable<std::string>("gameState");
  haptics.onScoredTheShoot = wire.Channel<GameObject*>("onLateScoredTheShot");
  haptics.onMissedTheShoot = wire.Channel<GameObject*>("onMissedTheShot");
  haptics.onBallHitToTheGround = wire.Channel<GameObject*>("onBallHitToTheGround");
  haptics.onBallHitToTheBackboard = wire.Channel<GameObject*>("onBallHitToTheBackboard");
  haptics.onBallHitToTheRim = wire.Channel<GameObject*>("onBallHitToTheRim");
  haptics.onBallHitToTheCoin = wire.Channel<GameObject*>("onBallHitToTheCoin");
  haptics.onBallHitToTheXBlocker = wire.Channel<GameObject*>("onBallHitToTheXBlocker");
  haptics.onBallHitToTheBomb = wire.Channel<GameObject*>("onBallHitToTheBomb");
  haptics.onCoinPicked = wire.Channel<int32_t>("onCoinPicked");
  haptics.onRewardOpened = wire.Channel<void>("onRewardOpened");
  haptics.onRewardPicked = wire.Channel<void>("onRewardPicked");
}

}  // namespace

void SoundBuilder::AddTo(GameScene& scene) {
  // The stage runs later, after AddTo has returned. It holds a pointer to the scene's own content,
  // not a copy, so that content must still be there when the stage runs.
  scene.AddStage(
      GameScene::Stage::AfterCourts,
      [content = &scene.GetContent()](platform::Engine& engine) { Build(engine, *content); });
}

void SoundBuilder::Build(platform::Engine& engine, const Content& content) {
  const AssetWiring wire(engine.Assets());
  auto& ambience = engine.CreateObject("Ambience").AddComponent<CourtAmbience>();
  // One entry for each court, in the content's order. With no courts the list stays empty.
  for (const Content::Court& court : content.courts)
    ambience.zoneAmbiences.push_back(court.ambience);
  ambience.currentZone = wire.Variable<int32_t>("currentZone");
  ambience.selectedCourtName = wire.Variable<std::string>("selectedCourtName");

  // The component is added first and filled in afterwards, so its fields are still unset while it
  // is being constructed.
  auto& sound = engine.CreateObject("Sound").AddComponent<SoundManager>();
  SetSounds(sound, engine.Assets());
  WireSound(sound, wire);

  WireHaptics(engine.CreateObject("Haptics").AddComponent<HapticManager>(), wire);
}

}  // namespace hoopcraft
