/*
 * Hangs a court's live readouts on its hoop and connects them to the shared game assets by name.
 * Build needs a court whose Turntable/Hoop already exists. The score goes under that hoop and
 * turns with it, while the hearts and the callout go under a separate object at the hoop's resting
 * place. The builders create objects and fill in component fields; the variables and channels that
 * AssetWiring looks up then link these to the play. The number of hearts comes from the whole
 * content, not from the one court.
 */
#include "scenes/court_displays.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/zone_settings.h"
#include "platform/render/color.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "scenes/asset_wiring.h"
#include "scenes/court_layout.h"
#include "scenes/display_pictures.h"
#include "ui/game_play_score.h"
#include "ui/health_row.h"
#include "ui/health_ui.h"
#include "ui/shot_callout.h"

namespace hoopcraft {
namespace {

using platform::GameObject;

// Room kept between the shooter's square (0.45 m over the ring) and the board's top edge.
constexpr float kSquareTop = 0.45f;
// Equals the width of the dark edge bars that CourtDressing lays on the board, so the score keeps
// clear of them.
constexpr float kBoardEdge = 0.05f;
// The board's lower edge hangs this far under the ring (CourtBuilder).
constexpr float kBoardBelowRing = 0.15f;

// Throws when the path is missing, so a court that CourtBuilder has not filled stops the build
// with its name in the error.
GameObject& HoopOf(GameObject& court) {
  GameObject* hoop = court.FindChild("Turntable/Hoop");
  if (hoop == nullptr) throw std::logic_error("court '" + court.Path() + "' has no Turntable/Hoop");
  return *hoop;
}

// Where the hoop stands at rest: what is shown round the hoop stays there when it turns away.
GameObject& BesideTheHoop(platform::Engine& engine, GameObject& court,
                          const Content::Court& content) {
  // Being a child of the court and not of the Turntable, this object takes no part in the hoop's
  // turn. It has the resting hoop's axes, so local -z points towards the shooters in the offsets
  // used below.
  GameObject& place = engine.CreateObject("HoopDisplays", &court);
  place.GetTransform().SetPosition(content.hoop.position);
  place.GetTransform().SetRotation(CourtLayout::HoopRotation(content));
  return place;
}

void BuildScore(platform::Engine& engine, GameObject& hoop, const Content::Hoop& shape,
                const Content::Look& look, const AssetWiring& wire) {
  GameObject& score = engine.CreateObject("Score", &hoop);
  // Heights count from the ring. For a board 1.05 high the usable top is 0.85, the text's centre
  // (0.45 + 0.85) / 2 = 0.65 and its size min(0.34, 0.4 * 0.9) = 0.34. The board must be higher
  // than 0.65 for the size to stay above zero.
  const float boardTop = shape.backboardSize.y - kBoardBelowRing - kBoardEdge;
  const float boardFace = shape.rimRadius + shape.backboardGap;
  score.GetTransform().SetLocalPosition({0, (kSquareTop + boardTop) / 2, boardFace - 0.01f});
  auto& text = score.AddComponent<platform::TextMesh>();
  text.size = std::min(0.34f, (boardTop - kSquareTop) * 0.9f);
  // The board's edge colour reads well on the board.
  text.color = glm::vec4(look.pole, 1);
  score.AddComponent<GamePlayScore>().onCurrentScoredChanged =
      &wire.Variable<int32_t>("currentScore")->ChangeChannel();
}

void BuildHealth(platform::Engine& engine, GameObject& hoop, const Content::Hoop& shape,
                 int32_t items, const AssetWiring& wire) {
  GameObject& row = engine.CreateObject("Health", &hoop);
  row.GetTransform().SetLocalPosition({0, -shape.netDepth - 0.3f, 0});
  const platform::Sprite heart = DisplayPictures::Heart();
  // The hearts are all created at the row's own origin; their spacing is handed to HealthRow.
  for (int32_t i = 0; i < items; ++i) {
    GameObject& item = engine.CreateObject("Item" + std::to_string(i + 1), &row);
    auto& sprite = item.AddComponent<platform::SpriteRenderer>();
    sprite.sprite = heart;
    sprite.size = {0.26f, 0.26f};
    sprite.faceCamera = true;
  }
  auto& health = row.AddComponent<HealthUi>();
  health.allowedMissingShootCount = wire.Variable<int32_t>("allowedMissingShootCount");
  health.missedShootCountInOneLevel = wire.Variable<int32_t>("missedShootCountInCurrentLevel");
  health.isColourSafe = wire.Variable<bool>("isColourSafe");
  health.missedSprite = DisplayPictures::HeartMissed();
  auto& sizer = row.AddComponent<HealthRow>();
  sizer.spacing = 0.32f;
  // Both components share one variable, so they work from the same limit.
  sizer.allowedMissingShootCount = health.allowedMissingShootCount;
  sizer.currentZone = wire.Variable<int32_t>("currentZone");
  sizer.currentZoneLevel = wire.Variable<int32_t>("currentZoneLevel");
  sizer.zoneSettings = wire.List<ZoneSettings*>("zonesList");
}

void BuildCallout(platform::Engine& engine, GameObject& hoop, const AssetWiring& wire) {
  GameObject& callout = engine.CreateObject("Callout", &hoop);
  // In front of the ring, towards the shooter, so that nothing of the hoop hides it, and low
  // enough to stay under the score on the board as it rises; by then the throw is judged.
  callout.GetTransform().SetLocalPosition({0, 0, -0.5f});
  auto& text = callout.AddComponent<platform::TextMesh>();
  text.size = 0.36f;
  text.faceCamera = true;
  auto& words = callout.AddComponent<ShotCallout>();
  words.rise = 0.15f;
  words.onShoot = wire.Channel<GameObject*>("onShoot");
  words.onScoredTheShot = wire.Channel<GameObject*>("onScoredTheShot");
  words.onMissedTheShot = wire.Channel<GameObject*>("onMissedTheShot");
  words.onBallHitToTheRim = wire.Channel<GameObject*>("onBallHitToTheRim");
  words.onBallHitToTheBackboard = wire.Channel<GameObject*>("onBallHitToTheBackboard");
}

}  // namespace

void CourtDisplays::Build(platform::Engine& engine, GameObject& court,
                          const Content::Court& content, const Content& all) {
  const AssetWiring wire(engine.Assets());
  if (auto* zone = court.GetComponent<ZoneSettings>())
    zone->icon = DisplayPictures::CourtBadge(content);
  BuildScore(engine, HoopOf(court), content.hoop, content.look, wire);
  GameObject& beside = BesideTheHoop(engine, court, content);
  BuildHealth(engine, beside, content.hoop, MostMissesAllowed(all), wire);
  BuildCallout(engine, beside, wire);
}

// Looks through the levels of all courts, so the rows are equally long everywhere: limits of 3, 5
// and 4 give five hearts. Content without levels gives 0 and an empty row.
int32_t CourtDisplays::MostMissesAllowed(const Content& content) {
  int32_t most = 0;
  for (const Content::Court& court : content.courts) {
    for (const Content::Level& level : court.levels) {
      most = std::max(most, level.maxFailedBasketCount);
    }
  }
  return most;
}

}  // namespace hoopcraft
