/*
 * Checks the event recorder: numbering, trimming when full, reading back from a sequence number,
 * and the compact FlatFields form of an event's fields. Numbers start at 1 and survive trimming,
 * so a reader can pass the last one it saw to Since() and get only newer events.
 */
#include "platform/log/recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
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
  // Events 1 to 4 fill the record; the fifth drops 1 and 2, and the sixth fits again, leaving 3 to
  // 6.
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
  // The only event after number 5 is number 6, recorded with i = 5: an odd index at frame 50.
  const Recorder::Event& last = *recorder.Since(5)[0];
  EXPECT_EQ(last.kind, "odd");
  EXPECT_EQ(last.frame, 50);
  EXPECT_EQ((*last.fields)["i"], 5);
  EXPECT_EQ(recorder.LastSeq(), 6u);
}

TEST(RecorderTest, FlatFieldsReadAsTheJsonObjectTheyHold) {
  Recorder recorder;
  auto owned = std::make_shared<const std::string>("Game/Court/Speaker with a long path");
  FlatFields fields;
  fields.Text("action", "play")
      .SharedText("source", owned)
      .Number("volume", 0.25)
      .Number("from", 0.1f)
      .Flag("loop", false)
      .Text("clip", "");
  recorder.Record("sound", fields);
  // The caller's pointer goes before the events are read, so the text must be reachable without
  // it.
  owned.reset();
  recorder.Record("haptic", FlatFields{});

  const auto events = recorder.Since(0);
  ASSERT_EQ(events.size(), 2u);
  // 0.1f widened to double is not the double 0.1, so the expected value takes the same widening.
  EXPECT_EQ(*events[0]->fields, (nlohmann::json{{"action", "play"},
                                                {"source", "Game/Court/Speaker with a long path"},
                                                {"volume", 0.25},
                                                {"from", static_cast<double>(0.1f)},
                                                {"loop", false},
                                                {"clip", ""}}));
  // No fields reads as an empty object, not as null.
  EXPECT_EQ(*events[1]->fields, nlohmann::json::object());
}

TEST(RecorderTest, FlatFieldsRefuseOneFieldMoreThanTheyHold) {
  FlatFields fields;
  // Repeating one key still uses up a place each time; the field that is refused leaves the size
  // unchanged.
  for (size_t i = 0; i < FlatFields::kMostFields; ++i) fields.Flag("key", true);
  EXPECT_THROW(fields.Flag("one too many", true), std::logic_error);
  EXPECT_EQ(fields.Size(), FlatFields::kMostFields);
}

}  // namespace
}  // namespace hoopcraft::platform
