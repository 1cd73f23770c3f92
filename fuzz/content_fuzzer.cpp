// Feeds arbitrary bytes to the content loader. Besides what the sanitizers find, a run stops on
// a fault line that is not one short printable "path: problem" line, and on content the loader
// accepts but the game could not build.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "scenes/content_keys.h"
#include "scenes/content_loader.h"
#include "scenes/court_layout.h"

namespace hoopcraft::fuzz {
namespace {

// A path 64 levels deep of keys cut at 80 characters, and its problem.
constexpr size_t kLongestFault = 64 * 90 + 400;

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckFault(const std::string& fault) {
  if (fault.find(": ") == std::string::npos) Broken("a fault reads \"path: problem\"", fault);
  CheckMessageLine(fault, kLongestFault);
}

void CheckCourt(const Content::Court& court) {
  if (court.name.empty()) Broken("every court has a name", "");
  if (court.levels.empty()) Broken("every court has a level", court.name);
  if (court.shootingAreas.empty()) Broken("every court has a place to shoot from", court.name);
  for (const Content::Level& level : court.levels) {
    if (level.requiredBasketCount < 1 || level.requiredBasketCount > Content::kBasketIconCount) {
      Broken("a level asks for 1 to 10 baskets", std::to_string(level.requiredBasketCount));
    }
    if (level.maxFailedBasketCount < 0) Broken("a level's miss limit is not negative", "");
  }
  if (court.hoop.rimRadius <= court.ball.radius + court.hoop.rimThickness) {
    Broken("the ball fits through the ring", court.name);
  }
  if (CourtLayout::TapPositions(court).empty()) {
    Broken("every court has a tap-mode position", court.name);
  }
  const CourtLayout::CameraPose camera = CourtLayout::Camera(court, 60.0f, 9.0f / 16.0f);
  if (!Finite(camera.position) || !Finite(CourtLayout::TargetPoint(court))) {
    Broken("a court's camera and target are finite", court.name);
  }
}

void CheckCount(const BlockRules::Count& count, const std::string& name) {
  const bool fixed = count.type == BlockRules::CountType::Fixed;
  if (fixed ? count.value < 1 : count.min < 1 || count.min > count.max) {
    Broken("a rule's counts are at least 1, a range's min at most its max", name);
  }
}

// What the blocker manager relies on: every rule set a level names exists, holds rules, and
// needs only the blockers its court has.
void CheckObstacles(const Content& content) {
  for (const auto& [name, set] : content.blockRuleSets) {
    if (set.settings.empty()) Broken("a rule set has rules", name);
    for (const BlockRules::BlockSettings& rule : set.settings) {
      CheckCount(rule.requiredShootCount, name);
      CheckCount(rule.blockCount, name);
      if (!(rule.waitForNextBlock >= 0)) Broken("a rule's wait is not negative", name);
    }
  }
  for (const Content::Court& court : content.courts) {
    for (const Content::Level& level : court.levels) {
      for (const std::string& name : level.blockRuleSets) {
        const auto set = content.blockRuleSets.find(name);
        if (set == content.blockRuleSets.end()) Broken("a level's rule set exists", name);
        for (const BlockRules::BlockSettings& rule : set->second.settings) {
          const bool human = rule.blocker == BlockRules::BlockerType::Human;
          if (human ? !court.defender : !court.turningHoop) {
            Broken("a rule's blocker stands on its court", court.name);
          }
        }
      }
    }
  }
}

void CheckPlayable(const Content& content) {
  if (content.courts.empty()) Broken("accepted content has a court", "");
  for (const Content::Court& court : content.courts) CheckCourt(court);
  CheckObstacles(content);
  // The gift is drawn from its amounts and the period's seconds fit the gift's arithmetic.
  if (content.dailyGift.giftCoins.empty()) Broken("the daily gift has an amount to draw", "");
  for (const int32_t coins : content.dailyGift.giftCoins) {
    if (coins < 1) Broken("a gift is worth a coin at least", std::to_string(coins));
  }
  if (content.dailyGift.periodHours < 1 || content.dailyGift.periodHours > 8760) {
    Broken("the gift's period is an hour to a year", std::to_string(content.dailyGift.periodHours));
  }
  if (const auto state = content.startingValues.find("gameState");
      state != content.startingValues.end() && std::get<std::string>(state->second) != "Init") {
    Broken("a run starts in \"Init\"", std::get<std::string>(state->second));
  }
}

}  // namespace
}  // namespace hoopcraft::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hoopcraft;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ContentLoader::Result result = ContentLoader::Parse(text);
  for (const std::string& fault : result.faults) fuzz::CheckFault(fault);
  if (result.Ok()) fuzz::CheckPlayable(result.content);
  return 0;
}
