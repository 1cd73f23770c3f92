#include "platform/app/process_heap.h"

// Any of the C library's headers says whether it is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hoopcraft::platform {

void ProcessHeap::MapLargeBlocksApart() {
#if defined(__GLIBC__)
  // Large enough that the many small and middling blocks of a frame never pay for a system call.
  constexpr int kLargeBlockBytes = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace hoopcraft::platform
