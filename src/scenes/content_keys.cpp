/*
 * Holds the tables that tie each key of the content format to the struct field it fills and, for
 * numbers, to the limits it must keep. Each table is a function-local static, built on first use
 * and handed out by reference, so callers may keep references and pointers into it. The loader
 * walks a table to read and check an object, and looks up starting values of shared assets by name
 * through FindAsset. Numbers flattens the same tables into one list of ranges, so a limit changed
 * in a table changes both the check and the listing.
 */
#include "scenes/content_keys.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hoopcraft {
namespace {

// Kept as a double because NumberRange compares doubles; 2147483647 has an exact double, so the
// largest int32_t is accepted and the next whole number is refused.
constexpr double kLargestCount = std::numeric_limits<int32_t>::max();
// Every place of a court lies within this far of its origin, along each axis.
constexpr NumberRange kCourtPlace{-50, 50, "m"};
// Both ends belong to the range, so a bounciness of exactly 0 or exactly 1 passes. The empty unit
// keeps a trailing space and word out of the loader's message.
constexpr NumberRange kRatio{0, 1, ""};

// Appends the ranged keys of one table to `out`. `Section` stands first and is named at each call
// because it can't be deduced from `table`, while the field types compared below depend on it.
template <class Section, class Table>
void List(std::vector<ContentKeys::Listed>& out, std::string_view object, const Table& table) {
  for (const ContentKey<Section>& key : table) {
    // Flags and colours carry a default NumberRange of 0 to 0 that nothing checks. Listing it
    // would document a limit that doesn't exist, so these two kinds of field are left out.
    const bool hasRange = !std::holds_alternative<bool Section::*>(key.field) &&
                          !std::holds_alternative<ColourField<Section>>(key.field);
    if (hasRange) out.push_back({object, key.name, key.range});
  }
}

}  // namespace

// Colours only, so no entry has a range and Numbers() has nothing to list from here. The Colour()
// wrapper matters: a bare `&L::sky` would select the vector reader, which expects three numbers
// instead of "#rrggbb".
const std::vector<ContentKey<Content::Look>>& ContentKeys::Look() {
  using L = Content::Look;
  static const std::vector<ContentKey<L>> keys = {
      {"sky", Colour(&L::sky)},
      {"ground", Colour(&L::ground)},
      {"lines", Colour(&L::lines)},
      {"paint", Colour(&L::paint)},
      {"backboard", Colour(&L::backboard)},
      {"rim", Colour(&L::rim)},
      {"net", Colour(&L::net)},
      {"pole", Colour(&L::pole)},
      {"ball", Colour(&L::ball)},
  };
  return keys;
}

// These limits hold for each key by itself. Rules between values are the loader's: a rimRadius of
// 0.1 passes here, yet leaves no room for the standard ball of 0.12. For backboardSize the range
// applies to the width and the height separately.
const std::vector<ContentKey<Content::Hoop>>& ContentKeys::Hoop() {
  using H = Content::Hoop;
  static const std::vector<ContentKey<H>> keys = {
      {"position", &H::position, kCourtPlace},
      {"rimRadius", &H::rimRadius, {0.1, 0.5, "m"}},
      {"rimThickness", &H::rimThickness, {0.005, 0.05, "m"}},
      {"rimBounciness", &H::rimBounciness, kRatio},
      {"backboardSize", &H::backboardSize, {0.1, 5, "m"}},
      {"backboardGap", &H::backboardGap, {0, 1, "m"}},
      {"backboardBounciness", &H::backboardBounciness, kRatio},
      {"netDepth", &H::netDepth, {0.1, 1, "m"}},
      {"aimPastCentre", &H::aimPastCentre, {-0.1, 0.1, "m"}},
  };
  return keys;
}

// The lower limit of 0.01 keeps each side of the box positive. The loader derives the low and high
// corners from centre and size and clamps points between them, which needs low to be no greater
// than high.
const std::vector<ContentKey<Content::ShootingArea>>& ContentKeys::ShootingArea() {
  using A = Content::ShootingArea;
  static const std::vector<ContentKey<A>> keys = {
      {"center", &A::center, kCourtPlace},
      {"size", &A::size, {0.01, 20, "m"}},
  };
  return keys;
}

// The radius limits match those of Throwable(). They overlap the range of a ring's radius (0.1 to
// 0.5), so a ball within its limits may still be too large for a given ring.
const std::vector<ContentKey<Content::Ball>>& ContentKeys::Ball() {
  using B = Content::Ball;
  static const std::vector<ContentKey<B>> keys = {
      {"radius", &B::radius, {0.05, 0.5, "m"}},
      {"mass", &B::mass, {0.01, 10, "kg"}},
      {"bounciness", &B::bounciness, kRatio},
  };
  return keys;
}

// The upper limit comes from kBasketIconCount, so the content can't ask for more baskets than the
// display has icons. maxFailedBasketCount starts at 0 because 0 is the setting under which misses
// never fail the level. A level's `blockRuleSets` is read by the loader itself.
const std::vector<ContentKey<Content::Level>>& ContentKeys::Level() {
  using L = Content::Level;
  static const std::vector<ContentKey<L>> keys = {
      {"requiredBasketCount", &L::requiredBasketCount, {1, Content::kBasketIconCount, "baskets"}},
      {"shouldScoreInARow", &L::shouldScoreInARow},
      {"maxFailedBasketCount", &L::maxFailedBasketCount, {0, 100, "misses"}},
  };
  return keys;
}

// shootersMaxDistanceFromTargetPosition must stay above 0: the loader divides by it to turn a
// distance into a swipe strength. In shootingHeightOffset each of the two numbers is held to the
// range; their order isn't compared.
const std::vector<ContentKey<Content::Shooter>>& ContentKeys::Shooter() {
  using S = Content::Shooter;
  static const std::vector<ContentKey<S>> keys = {
      {"waitBeforeNextShoot", &S::waitBeforeNextShoot, {0, 10, "s"}},
      {"waitCameraShake", &S::waitCameraShake},
      {"shootersMaxDistanceFromTargetPosition",
       &S::shootersMaxDistanceFromTargetPosition,
       {1, 50, "m"}},
      {"ballCountToInteractWithNet", &S::ballCountToInteractWithNet, {0, 10, "balls"}},
      {"shootingRange", &S::shootingRange, {0, 5, "m"}},
      {"stayInRangePercentage", &S::stayInRangePercentage, {1, 100, "percent"}},
      {"shootingHeightOffset", &S::shootingHeightOffset, {0, 10, "m"}},
      {"targetPositionOffset", &S::targetPositionOffset, {-1, 1, "m"}},
      {"shootFromRandomPositions", &S::shootFromRandomPositions},
  };
  return keys;
}

// The court's other keys are passed to the loader's ReadKeys as names read elsewhere. A key added
// to Content::Court must appear either here or in that list, or it's reported as unknown.
const std::vector<ContentKey<Content::Court>>& ContentKeys::Court() {
  using C = Content::Court;
  static const std::vector<ContentKey<C>> keys = {
      {"coinPosition", &C::coinPosition, kCourtPlace},
  };
  return keys;
}

const std::vector<ContentKey<Content::Effects>>& ContentKeys::Effects() {
  using E = Content::Effects;
  static const std::vector<ContentKey<E>> keys = {
      // A line needs two points; past ten thousand it would cost more than it shows.
      {"fingerLinePoints", &E::fingerLinePoints, {2, 10'000, "points"}},
  };
  return keys;
}

// The range of position covers its three axes alike, so a height of 50 passes here; the loader
// then holds the feet to a much narrower band.
const std::vector<ContentKey<Content::Defender>>& ContentKeys::Defender() {
  using D = Content::Defender;
  static const std::vector<ContentKey<D>> keys = {
      {"position", &D::position, kCourtPlace},
      {"offsetFromShooter", &D::offsetFromShooter, {0.3, 6, "m"}},
      {"soundDelay", &D::soundDelay, {0, 2, "s"}},
      {"jersey", Colour(&D::jersey)},
      {"skin", Colour(&D::skin)},
  };
  return keys;
}

// Only the position is a plain value. The bomb's level numbers depend on how many levels its court
// has, so the loader checks them once the levels are read.
const std::vector<ContentKey<Content::Bomb>>& ContentKeys::Bomb() {
  using B = Content::Bomb;
  static const std::vector<ContentKey<B>> keys = {
      {"position", &B::position, kCourtPlace},
  };
  return keys;
}

// Physics only; `name` and `model` are texts with rules of their own in the loader. Whether a
// radius fits through a ring is checked later, against each court whose own values are sound.
const std::vector<ContentKey<Content::Throwable>>& ContentKeys::Throwable() {
  using T = Content::Throwable;
  static const std::vector<ContentKey<T>> keys = {
      {"radius", &T::radius, {0.05, 0.5, "m"}},
      {"mass", &T::mass, {0.01, 10, "kg"}},
      {"bounciness", &T::bounciness, kRatio},
  };
  return keys;
}

// The block count starts at 1 and the duration above 0, so a turning hoop that is present makes at
// least one block and each movement takes some time. The wait may be 0.
const std::vector<ContentKey<Content::TurningHoop>>& ContentKeys::TurningHoop() {
  using T = Content::TurningHoop;
  static const std::vector<ContentKey<T>> keys = {
      {"blockCount", &T::blockCount, {1, 100, "blocks"}},
      {"duration", &T::duration, {0.05, 5, "s"}},
      {"waitAfterFirstAnimation", &T::waitAfterFirstAnimation, {0, 10, "s"}},
      {"singleAnimation", &T::singleAnimation},
  };
  return keys;
}

const std::vector<ContentKey<Content::Coins>>& ContentKeys::Coins() {
  using C = Content::Coins;
  static const std::vector<ContentKey<C>> keys = {
      {"requiredBasketCountForCoinCreation",
       &C::requiredBasketCountForCoinCreation,
       {1, 1000, "baskets"}},
  };
  return keys;
}

const std::vector<ContentKey<BlockRules::BlockSettings>>& ContentKeys::BlockRule() {
  using R = BlockRules::BlockSettings;
  static const std::vector<ContentKey<R>> keys = {
      {"waitForNextBlock", &R::waitForNextBlock, {0, 60, "s"}},
      {"loop", &R::loop},
  };
  return keys;
}

// Flags only, so no range is given, and Numbers() doesn't call List for this table.
const std::vector<ContentKey<Content::TapShooter>>& ContentKeys::TapShooter() {
  using T = Content::TapShooter;
  static const std::vector<ContentKey<T>> keys = {
      {"shootFromRandomPosition", &T::shootFromRandomPosition},
      {"startFromRandomPosition", &T::startFromRandomPosition},
      {"doNotSwitchPositionUntilBasketHappened", &T::doNotSwitchPositionUntilBasketHappened},
      {"animateCameraOnPositionChange", &T::animateCameraOnPositionChange},
      {"lookAtTarget", &T::lookAtTarget},
  };
  return keys;
}

// 0 must stay in the range because it's the value that turns the cooldown off; 3600 allows a wait
// of one hour at most.
const std::vector<ContentKey<Content::Services>>& ContentKeys::Services() {
  using S = Content::Services;
  static const std::vector<ContentKey<S>> keys = {
      {"adCooldownSeconds", &S::adCooldownSeconds, {0, 3600, "s"}},
  };
  return keys;
}

// The longest period, 8760 hours, is 8760 × 3600 = 31,536,000 seconds, against an int32_t limit of
// 2,147,483,647. The amounts aren't in this table because no field type of ContentKey is a list of
// varying length.
const std::vector<ContentKey<Content::DailyGift>>& ContentKeys::DailyGift() {
  using G = Content::DailyGift;
  // A year at most: its seconds stay well within 32 bits.
  static const std::vector<ContentKey<G>> keys = {
      {"periodHours", &G::periodHours, {1, 8760, "hours"}},
  };
  return keys;
}

// The same limits as any other place on a court, applied to x, y and z separately. Positions form
// a list and so have no ContentKey of their own; the loader passes this range to its vector reader
// directly.
const NumberRange& ContentKeys::TapPosition() {
  static const NumberRange range = kCourtPlace;
  return range;
}

// Names must match the catalogue's exactly, since FindAsset compares them as they stand. The
// value's type comes from the catalogue entry, not from here: one range serves a whole number, a
// float or each component of a vector.
const std::vector<ContentKeys::AssetRange>& ContentKeys::Assets() {
  static const std::vector<AssetRange> ranges = {
      // Progress and counters: the game sets them as it plays.
      {"currentZone", {1, kLargestCount, ""}},
      {"currentZoneLevel", {1, kLargestCount, ""}},
      {"currentLevel", {1, kLargestCount, ""}},
      {"currentScore", {0, kLargestCount, "baskets"}},
      {"scoredShootCount", {0, kLargestCount, "baskets"}},
      {"missedShootCount", {0, kLargestCount, "misses"}},
      {"allShootCount", {0, kLargestCount, "throws"}},
      {"scoredShootCountInCurrentLevel", {0, kLargestCount, "baskets"}},
      {"missedShootCountInCurrentLevel", {0, kLargestCount, "misses"}},
      {"allShootCountInOneLevel", {0, kLargestCount, "throws"}},
      {"allShootCountInCurrentLevel", {0, kLargestCount, "throws"}},
      {"allTimeArcadeShootPercentage", {0, 100, "percent"}},
      {"currentGameShootPercentage", {0, 100, "percent"}},
      {"coinCount", {0, kLargestCount, "coins"}},
      {"currentRewardProgress", {0, 100, "percent"}},
      {"currentRewardObjectIndex", {0, kLargestCount, ""}},
      {"allowedMissingShootCount", {0, 100, "misses"}},

      // Shooting.
      {"requiredShootingPercentage", {0, 100, "percent"}},
      {"power", {0, 100, "percent"}},
      {"shooterPosition", kCourtPlace},
      {"hoopPosition", kCourtPlace},

      // Tuning.
      {"ballLifeTime", {0.5, 60, "s"}},
      {"rotationSpeed", {-30, 30, "degrees per frame"}},
      {"shootingSensitivity", {0.1, 10, ""}},
      {"heightOffset", {0, 10, "m"}},
      {"shootingRange", {0, 5, "m"}},
      {"waitBeforeSpawningNextObject", {0, 10, "s"}},
      {"waitBeforeMovingToTheNextPosition", {0, 10, "s"}},
      {"cameraAnimationDuration", {0, 10, "s"}},
      // The arc height is divided by it.
      {"heightOffsetDistance", {0.1, 50, "m"}},
      {"cameraOffsetPosition", {-20, 20, "m"}},
      {"lookAtTargetOffset", {-20, 20, "m"}},
      {"firstPlayCoinCount", {0, 1'000'000, "coins"}},
      {"rewardStepOnEachLevel", {0, 100, "percent"}},
      {"coinCountOnEachLevel", {0, 10'000, "coins"}},
  };
  return ranges;
}

// A linear search over the table. The result points into the static vector and stays valid for the
// rest of the program; null means the content may not set this number, so callers must test it.
const ContentKeys::AssetRange* ContentKeys::FindAsset(std::string_view name) {
  const auto& ranges = Assets();
  const auto found = std::find_if(ranges.begin(), ranges.end(),
                                  [name](const AssetRange& each) { return each.name == name; });
  return found == ranges.end() ? nullptr : &*found;
}

// Builds a new list on each call. Tables hold their own ranges, while the counts, gift amounts and
// tap positions have none of their own and are added by hand. A range left out here would still be
// enforced by the loader but missing from the listing.
std::vector<ContentKeys::Listed> ContentKeys::Numbers() {
  std::vector<Listed> out;
  List<Content::Hoop>(out, "courts[].hoop", Hoop());
  List<Content::ShootingArea>(out, "courts[].shootingAreas[]", ShootingArea());
  List<Content::Ball>(out, "courts[].ball", Ball());
  List<Content::Level>(out, "courts[].levels[]", Level());
  List<Content::Shooter>(out, "shooter", Shooter());
  List<Content::Court>(out, "courts[]", Court());
  List<Content::Bomb>(out, "courts[].bombs[]", Bomb());
  List<Content::Throwable>(out, "throwables[]", Throwable());
  List<Content::Coins>(out, "coins", Coins());
  List<Content::Effects>(out, "effects", Effects());
  List<Content::Defender>(out, "courts[].defender", Defender());
  List<Content::TurningHoop>(out, "courts[].turningHoop", TurningHoop());
  // The text is a literal, so the views stored in the entries outlive this function.
  const std::string_view rule = "blockRuleSets.<name>.settings[]";
  out.push_back({rule, "requiredShootCount", kRequiredShootCount});
  out.push_back({rule, "blockCount", kBlockCount});
  List<BlockRules::BlockSettings>(out, rule, BlockRule());
  List<Content::Services>(out, "services", Services());
  List<Content::DailyGift>(out, "dailyGift", DailyGift());
  out.push_back({"dailyGift", "giftCoins", GiftCoins()});
  out.push_back({"courts[]", "shootFromPositions", TapPosition()});
  for (const AssetRange& each : Assets()) out.push_back({"assets", each.name, each.range});
  return out;
}

}  // namespace hoopcraft
