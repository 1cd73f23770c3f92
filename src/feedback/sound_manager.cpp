/*
 * Plays the game's sounds in answer to event channels and the observed game state, and starts the
 * music when the saved setting allows it. Loading claims the single instance, builds the player
 * pool and only then connects the handlers, because they all play through that pool. One-shot
 * effects go straight from handler to PlaySound. Music has its own path: StartMusic begins the
 * track and picks an ambience from the stored court name, after which the toggle and court
 * handlers act on what is already sounding.
 */
#include "feedback/sound_manager.h"

#include <algorithm>
#include <cctype>

#include "core/constants/data_keys.h"
#include "core/constants/game_state.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/storage/persistent_store.h"

namespace hoopcraft {

using Constants::DataKeys;

namespace {

constexpr const char* kDefaultCourt = "default";

// Takes its argument by value, so the caller's string keeps its case.
std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Dereferences the service without a check, so the store must be available before OnLoad runs.
platform::PersistentStore& Store(platform::Engine& engine) {
  return *engine.Service<platform::PersistentStore>();
}

}  // namespace

// The engine is compared as well as the pointer, so an instance living in another engine doesn't
// make this one a copy.
void SoundManager::OnLoad() {
  // A copy from a reloaded scene: the live one plays on.
  if (_instance != nullptr && &_instance->GetEngine() == &GetEngine()) {
    GetEngine().DestroyNow(Owner());
    // Nothing after the destruction may touch this object, and leaving here also means the copy
    // never connects a handler.
    return;
  }
  GetEngine().KeepAcrossSceneLoads(Owner());
  _instance = this;
  // The pool must exist before Register and StartMusic, since the handlers and PlaySound
  // dereference it without a check.
  _audioPool.emplace(Owner());
  Register();
  if (Store(GetEngine()).LoadBool(DataKeys::GameMusicEnabled, true)) StartMusic();
}

// This observation lasts from activation to deactivation, unlike the channel handlers, which stay
// connected from load to destruction.
void SoundManager::OnActivate() {
  UntilDeactivated(gameState->Observe([this](const std::string& state) {
    if (state == Constants::GameState::GameOver) PlaySound(levelFailed);
  }));
}

void SoundManager::OnDestroy() {
  // A copy removed in OnLoad never registered and must not clear the pointer to the live instance.
  if (_instance != this) return;
  Unregister();
  _instance = nullptr;
}

// Every channel except selectedCourtName is used unchecked and must be assigned before loading.
// Each line here needs its twin in Unregister, or a channel would keep calling a destroyed object.
void SoundManager::Register() {
  onBallHitToTheCoin->Register(this, &SoundManager::HandleOnBallToTheCoin);
  onBallHitToTheGround->Register(this, &SoundManager::HandleOnBallHitToTheGround);
  onScoredTheShot->Register(this, &SoundManager::HandleOnScoredTheShot);
  onShoot->Register(this, &SoundManager::HandleOnShoot);
  onBallHitToTheBackboard->Register(this, &SoundManager::HandleOnBallHitTheBackboard);
  onBallHitToTheRim->Register(this, &SoundManager::HandleOnBallHitTheRim);
  onScoredTheShoot->Register(this, &SoundManager::HandleOnScoredTheShoot);
  onGameMusicToggled->Register(this, &SoundManager::HandleOnGameMusicToggled);
  onDailyGiftCollected->Register(this, &SoundManager::HandleOnDailyGiftCollected);
  onNextLevelButtonClicked->Register(this, &SoundManager::HandleNextLevelButtonClicked);
  if (selectedCourtName) {
    selectedCourtName->ChangeChannel().Register(this, &SoundManager::HandleOnCourtChanged);
  }
}

void SoundManager::Unregister() {
  onBallHitToTheCoin->Unregister(this, &SoundManager::HandleOnBallToTheCoin);
  onBallHitToTheGround->Unregister(this, &SoundManager::HandleOnBallHitToTheGround);
  onScoredTheShot->Unregister(this, &SoundManager::HandleOnScoredTheShot);
  onShoot->Unregister(this, &SoundManager::HandleOnShoot);
  onBallHitToTheBackboard->Unregister(this, &SoundManager::HandleOnBallHitTheBackboard);
  onBallHitToTheRim->Unregister(this, &SoundManager::HandleOnBallHitTheRim);
  onScoredTheShoot->Unregister(this, &SoundManager::HandleOnScoredTheShoot);
  onGameMusicToggled->Unregister(this, &SoundManager::HandleOnGameMusicToggled);
  onDailyGiftCollected->Unregister(this, &SoundManager::HandleOnDailyGiftCollected);
  onNextLevelButtonClicked->Unregister(this, &SoundManager::HandleNextLevelButtonClicked);
  if (selectedCourtName) {
    selectedCourtName->ChangeChannel().Unregister(this, &SoundManager::HandleOnCourtChanged);
  }
}

// ---- Playing -------------------------------------------------------------------------------

void SoundManager::PlaySound(const AudioInfo& info) {
  // An entry with no clip is simply silent, so a sound can be left unset.
  if (info.clip == nullptr) return;
  platform::AudioSource& player = _audioPool->GetFromPool(info.clip);
  // A clip has one player, so a repeated sound cuts off its earlier playing instead of overlapping
  // it. The settings are applied again on every call, before playback starts.
  player.Stop();
  player.SetLoop(info.loop);
  player.SetVolume(info.volume);
  player.SetGroup(info.group);
  // Starts at a random point of the clip: with randomMaxTime 8, somewhere from 0 to 8 seconds in.
  // Zero or less leaves the start position alone.
  if (info.randomMaxTime > 0) player.SetTime(GetEngine().Rng().Range(0.0f, info.randomMaxTime));
  player.Play();
}

void SoundManager::StopSound(const AudioInfo& info) {
  if (info.clip == nullptr) return;
  _audioPool->GetFromPool(info.clip).Stop();
}

// Searches the pool's map instead of asking for a player, so a clip that has none yet counts as
// not playing.
bool SoundManager::IsPlaying(const AudioInfo& info) const {
  if (info.clip == nullptr) return false;
  const auto& players = _audioPool->Pool();
  const auto found = players.find(info.clip);
  return found != players.end() && found->second->IsPlaying();
}

// Stops the other ambience first so the two don't sound together. Case is ignored, so "Beach" and
// "beach" match, and any unknown name gets the default ambience. Naming the current court again
// restarts its ambience, because PlaySound stops the player first.
void SoundManager::ChangeCourtMusic(const std::string& courtName) {
  if (Lower(courtName) == "beach") {
    StopSound(defaultModeAmbient);
    PlaySound(beachModeAmbient);
  } else {
    StopSound(beachModeAmbient);
    PlaySound(defaultModeAmbient);
  }
}

// With no court saved this returns "default", which ChangeCourtMusic sends to its fallback branch.
std::string SoundManager::SavedCourtName() const {
  platform::PersistentStore& store = Store(GetEngine());
  if (!store.HasKey(DataKeys::SelectedCourtName)) return kDefaultCourt;
  return store.LoadString(DataKeys::SelectedCourtName, kDefaultCourt);
}

void SoundManager::StartMusic() {
  PlaySound(gamePlay);
  ChangeCourtMusic(SavedCourtName());
}

// ---- Handlers ------------------------------------------------------------------------------

void SoundManager::HandleOnShoot(platform::GameObject* /*ball*/) {
  PlaySound(shoot);
}

void SoundManager::HandleOnBallHitToTheGround(platform::GameObject* /*ball*/) {
  PlaySound(ballHitToTheGround);
}

void SoundManager::HandleOnScoredTheShot(platform::GameObject* /*ball*/) {
  // Shares its clip, and so its player, with the rim hit: whichever comes second restarts the
  // sound.
  PlaySound(ballHitToTheRim);
}

void SoundManager::HandleOnBallHitTheBackboard(platform::GameObject* /*ball*/) {
  PlaySound(ballHitToTheBackboard);
}

void SoundManager::HandleOnBallHitTheRim(platform::GameObject* /*ball*/) {
  PlaySound(ballHitToTheRim);
}

void SoundManager::HandleOnScoredTheShoot(platform::GameObject* /*ball*/) {
  PlaySound(ballHitToTheNet);
}

void SoundManager::HandleOnBallToTheCoin(platform::GameObject* /*ball*/) {
  PlaySound(ballHitToCoin);
}

void SoundManager::HandleOnDailyGiftCollected(int32_t /*coins*/) {
  PlaySound(dailyGiftCollect);
}

void SoundManager::HandleNextLevelButtonClicked() {
  PlaySound(nextLevelButtonClick);
}

// Switching on has three outcomes: a paused track continues, a stopped one goes through
// StartMusic, and one already playing is left alone.
void SoundManager::HandleOnGameMusicToggled(bool enabled) {
  platform::AudioSource& player = _audioPool->GetFromPool(gamePlay.clip);
  if (!enabled) {
    player.Pause();
  } else if (player.IsPaused()) {
    // Plays the player directly, since PlaySound would stop the track and lose the paused state.
    player.Play();
  } else if (!player.IsPlaying()) {
    // The music was off when the game started: nothing was ever started to go on with.
    StartMusic();
  }
}

void SoundManager::HandleOnCourtChanged(const std::string& courtName) {
  // Only a sounding ambience moves to the new court; with the music off since start-up there
  // is none, and the music's start picks the court up from the store.
  if (IsPlaying(defaultModeAmbient) || IsPlaying(beachModeAmbient)) ChangeCourtMusic(courtName);
}

}  // namespace hoopcraft
