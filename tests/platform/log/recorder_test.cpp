#include "platform/log/recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace hoopcraft::platform {
namespace {

std::vector<uint64_t> Seqs(const std::vector<const Recorder::Event*>& events) {
  std::vector<uint64_t> seqs;
  for (const Recorder::Event* event : events) seqs.push_back(event->seq);
  return seqs;
}

TEST(RecorderTest, SinceGivesTheEventsAfterASequenceNumberInOrderAlsoAfterTrimming) {
  Recorder recorder;
  recorder.SetCapacity(4);
  for (int i = 0; i < 6; ++i) {
    recorder.SetFrame(i * 10);
    recorder.Record(i % 2 ? "odd" : "even", {{"i", i}});
  }
  // The fifth event found the record full and dropped the oldest half.
  EXPECT_THAT(Seqs(recorder.Since(0)), ::testing::ElementsAre(3, 4, 5, 6));
  EXPECT_THAT(Seqs(recorder.Since(4)), ::testing::ElementsAre(5, 6));
  EXPECT_THAT(Seqs(recorder.Since(6)), ::testing::IsEmpty());
  EXPECT_THAT(Seqs(recorder.Since(100)), ::testing::IsEmpty());
  const Recorder::Event& last = *recorder.Since(5)[0];
  EXPECT_EQ(last.kind, "odd");
  EXPECT_EQ(last.frame, 50);
  EXPECT_EQ((*last.fields)["i"], 5);
  EXPECT_EQ(recorder.LastSeq(), 6u);
}

}  // namespace
}  // namespace hoopcraft::platform
