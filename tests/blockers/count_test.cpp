/*
 * Checks how a Count gives its value, either fixed or drawn from a range, and when a read repeats
 * the cached draw instead of making a new one. The cases sit in a table that pairs a count with a
 * check, and one loop runs them all with a single random generator. A last test covers a rule
 * clearing the caches of its two counts.
 */
#include "blockers/count.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "blockers/block_settings.h"
#include "platform/random/random.h"

namespace hoopcraft::BlockRules {
namespace {

Count Fixed(int32_t value) {
  Count count;
  count.value = value;
  return count;
}

Count Range(int32_t min, int32_t max) {
  Count count;
  count.type = CountType::Random;
  count.min = min;
  count.max = max;
  return count;
}

// The results of `reads` reads.
std::set<int32_t> Reads(Count& count, bool cached, int reads, platform::Random& random) {
  // A set drops repeats, so its size is the number of different values read: 1 means that every
  // read gave the same.
  std::set<int32_t> seen;
  for (int i = 0; i < reads; ++i) seen.insert(count.GetIntValue(cached, random));
  return seen;
}

TEST(CountTest, FixedValuesRandomRangesAndTheirCache) {
  using Check = std::function<void(Count&, platform::Random&)>;
  // The table is const while the checks change the caches, so the loop hands each check a copy.
  const struct {
    std::string name;
    Count count;
    Check check;
  } cases[] = {
      {"a fixed value, cached or not", Fixed(3),
       [](Count& c, platform::Random& r) {
         EXPECT_EQ(Reads(c, true, 20, r), std::set<int32_t>{3});
         EXPECT_EQ(Reads(c, false, 20, r), std::set<int32_t>{3});
       }},
      {"a range gives both ends and nothing outside", Range(2, 4),
       [](Count& c, platform::Random& r) {
         // With 300 draws from three values, missing one of them by chance is practically
         // impossible.
         EXPECT_EQ(Reads(c, false, 300, r), (std::set<int32_t>{2, 3, 4}));
       }},
      {"cached reads of a range repeat one draw", Range(1, 1000),
       [](Count& c, platform::Random& r) { EXPECT_EQ(Reads(c, true, 50, r).size(), 1u); }},
      {"a read after ClearCaches may differ", Range(1, 1000),
       [](Count& c, platform::Random& r) {
         std::set<int32_t> seen;
         // Ten draws, since two from 1 to 1000 could happen to be equal.
         for (int i = 0; i < 10; ++i) {
           c.ClearCaches();
           // -1 stands for an empty cache.
           EXPECT_EQ(c.CachedInt(), -1);
           seen.insert(c.GetIntValue(true, r));
         }
         EXPECT_GT(seen.size(), 1u);
       }},
      {"an uncached read replaces the cache", Range(1, 1000),
       [](Count& c, platform::Random& r) {
         const int32_t first = c.GetIntValue(true, r);
         // Repeats until the value differs, because an equal draw could not show which of the two
         // reads the cache holds.
         int32_t fresh = first;
         while (fresh == first) fresh = c.GetIntValue(false, r);
         EXPECT_EQ(c.CachedInt(), fresh);
         EXPECT_EQ(c.GetIntValue(true, r), fresh);
       }},
      {"a negative fixed value is never taken for a cache", Fixed(-2),
       [](Count& c, platform::Random& r) {
         // A cached value below zero reads as empty, so the count has to give -2 from `value` both
         // times.
         EXPECT_EQ(c.GetIntValue(true, r), -2);
         EXPECT_EQ(c.GetIntValue(true, r), -2);
       }},
      {"a negative draw is drawn afresh on the next cached read", Range(-1000, -1),
       [](Count& c, platform::Random& r) { EXPECT_GT(Reads(c, true, 50, r).size(), 40u); }},
      {"min equal to max", Range(6, 6),
       [](Count& c, platform::Random& r) {
         EXPECT_EQ(Reads(c, false, 20, r), std::set<int32_t>{6});
       }},
      {"the float read has its own cache and the same range", Range(2, 4),
       [](Count& c, platform::Random& r) {
         const float drawn = c.GetFloatValue(true, r);
         EXPECT_GE(drawn, 2.0f);
         EXPECT_LE(drawn, 4.0f);
         EXPECT_EQ(c.GetFloatValue(true, r), drawn);
         // The float read has left the integer cache empty.
         EXPECT_EQ(c.CachedInt(), -1);
         EXPECT_FLOAT_EQ(Fixed(3).GetFloatValue(false, r), 3.0f);
       }},
  };
  // All cases share this generator, so adding or moving a case changes the draws of those after
  // it.
  platform::Random random(7);
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    Count count = each.count;
    each.check(count, random);
  }
}

TEST(BlockSettingsTest, ClearCachesClearsBothCounts) {
  platform::Random random(1);
  BlockSettings rule;
  rule.requiredShootCount = Range(1, 9);
  rule.blockCount = Range(1, 9);
  // Both caches are filled first; otherwise they would read -1 even if ClearCaches() did nothing.
  rule.requiredShootCount.GetIntValue(true, random);
  rule.blockCount.GetIntValue(true, random);
  rule.ClearCaches();
  EXPECT_EQ(rule.requiredShootCount.CachedInt(), -1);
  EXPECT_EQ(rule.blockCount.CachedInt(), -1);
}

}  // namespace
}  // namespace hoopcraft::BlockRules
