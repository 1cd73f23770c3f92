#include "platform/app/process_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hoopcraft::platform {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
size_t MappedBlocks() { return mallinfo2().hblks; }

// Left to itself, glibc would take the big block's freeing as a sign to carve blocks up to its
// size from the heap: the middling one would land there, and stay resident around whatever came
// after it once freed.
TEST(ProcessHeapTest, ABlockAfterALargerOneWasFreedStillGetsAMappingOfItsOwn) {
  ProcessHeap::MapLargeBlocksApart();
  constexpr size_t kMegabyte = 1 << 20;
  {
    auto big = std::make_unique<char[]>(8 * kMegabyte);
    std::memset(big.get(), 1, 8 * kMegabyte);
  }
  const size_t before = MappedBlocks();
  auto middling = std::make_unique<char[]>(kMegabyte);
  std::memset(middling.get(), 1, kMegabyte);
  EXPECT_EQ(MappedBlocks(), before + 1);
  middling.reset();
  EXPECT_EQ(MappedBlocks(), before) << "and the mapping goes back when it is freed";
}
#endif

}  // namespace
}  // namespace hoopcraft::platform
