#include "platform/app/process_heap.h"

// Any of the C library's headers says whether it is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hoopcraft::platform {
namespace {

// Blocks of at least this many bytes get mappings of their own: large enough that the many
// small and middling blocks of a frame never pay for a system call.
constexpr int kLargeBlockBytes = 256 * 1024;

}  // namespace

void ProcessHeap::MapLargeBlocksApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace hoopcraft::platform
