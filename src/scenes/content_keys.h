#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "scenes/content.h"

namespace hoopcraft {

// The range a number of the content format must lie in, both ends included, and its unit.
struct NumberRange {
  double low = 0;
  double high = 0;
  // "m", "s", "kg", "baskets", ...; empty for a plain ratio.
  std::string_view unit;

  bool Contains(double value) const { return value >= low && value <= high; }
};

// A key whose value is a colour, "#rrggbb".
template <class Section>
struct ColourField {
  glm::vec3 Section::*field;
};

template <class Section>
constexpr ColourField<Section> Colour(glm::vec3 Section::*field) {
  return {field};
}

// One key of an object of the content format: its name, the field of `Section` it fills and, for
// a number or a list of numbers, the range each number must lie in. The loader reads, checks and
// reports a key from this one line; content/README.md documents the same range.
template <class Section>
struct ContentKey {
  using Field = std::variant<bool Section::*, int32_t Section::*, float Section::*,
                             glm::vec2 Section::*, glm::vec3 Section::*, ColourField<Section>>;

  std::string_view name;
  Field field;
  NumberRange range{};
};

// The keys of the content format's objects, in the order the loader checks them, and the ranges
// of the shared assets' starting values. A new key of one of these objects is one line in its
// table; a new object kind gets a table of its own here and a line in Numbers().
class ContentKeys {
 public:
  // The starting value of a shared variable or constant (each number of a vector alike).
  struct AssetRange {
    std::string_view name;
    NumberRange range;
  };

  // A documented range: the object it belongs to, as content/README.md heads it
  // ("courts[].hoop", "shooter", "assets"), the key and its range.
  struct Listed {
    std::string_view object;
    std::string_view key;
    NumberRange range;
  };

  ContentKeys() = delete;

  static const std::vector<ContentKey<Content::Look>>& Look();
  static const std::vector<ContentKey<Content::Hoop>>& Hoop();
  static const std::vector<ContentKey<Content::ShootingArea>>& ShootingArea();
  static const std::vector<ContentKey<Content::Ball>>& Ball();
  static const std::vector<ContentKey<Content::Level>>& Level();
  static const std::vector<ContentKey<Content::Shooter>>& Shooter();
  // A court's own numbers (its coin's place); its other keys are objects and lists.
  static const std::vector<ContentKey<Content::Court>>& Court();
  static const std::vector<ContentKey<Content::Bomb>>& Bomb();
  static const std::vector<ContentKey<Content::Throwable>>& Throwable();
  static const std::vector<ContentKey<Content::Coins>>& Coins();
  static const std::vector<ContentKey<Content::Effects>>& Effects();
  static const std::vector<ContentKey<Content::Defender>>& Defender();
  static const std::vector<ContentKey<Content::TurningHoop>>& TurningHoop();
  // A rule's keys that are plain numbers and flags; its shoot type, blocker kind and counts are
  // read by the loader itself.
  static const std::vector<ContentKey<BlockRules::BlockSettings>>& BlockRule();
  // A rule's two counts: a whole number, or each end of a range.
  static constexpr NumberRange kRequiredShootCount{1, 1000, "shots"};
  static constexpr NumberRange kBlockCount{1, 100, "blocks"};
  static const std::vector<ContentKey<Content::TapShooter>>& TapShooter();
  // Each number of a court's `shootFromPositions`.
  static const NumberRange& TapPosition();
  // The numbers of "services"; its address is a text the loader checks itself.
  static const std::vector<ContentKey<Content::Services>>& Services();
  // The gift's period; its amounts, a list, are held to GiftCoins().
  static const std::vector<ContentKey<Content::DailyGift>>& DailyGift();
  static NumberRange GiftCoins() { return {1, 100'000, "coins"}; }
  // A shared variable or constant that takes a number and is missing here takes no starting
  // value from content.
  static const std::vector<AssetRange>& Assets();
  static const AssetRange* FindAsset(std::string_view name);

  // Every range of the tables above.
  static std::vector<Listed> Numbers();
};

}  // namespace hoopcraft
